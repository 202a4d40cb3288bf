#include "convert/core/conversionsteps.h"

#include "convert/core/encoders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <QCoreApplication>

namespace conversionstep {

// Start the encoder: attaches p's encoder to chain's top stage, or opens the WMA writer, into
// p.outFile. An encoder program's waits are bounded by s and keep sink pumped, a Cancel
// ending them. On failure nothing is attached and the reason is returned (the caller removes
// the output); else an empty text.
QString startEncoder(const Plan& p, const ConversionSettings& s, const Chain& chain, const QString& output,
                     ConversionSink& sink, OutputEncoder& e)
{
    const std::string outFile = p.outFile.toStdString();
    engine::Error failure;
    if (p.format == OutputFormat::Wav) {
        engine::Result<engine::Encoder> wav = engine::Encoder::startWav(chain.top, outFile);
        if (wav)
            e.attached = std::move(*wav);
        else
            failure = wav.error();
    } else if (p.format == OutputFormat::Wma) {
        engine::Result<engine::WmaEncoder> wma =
            engine::WmaEncoder::open(outFile, s.rate, s.channels, chain.info.samples, s.bitrate);
        if (wma)
            e.wma = std::move(*wma);
        else
            failure = wma.error();
    } else {
        const std::vector<QByteArray> args = p.program->arguments(s, p.outFile);
        // FLAC keeps a source deeper than 16 bits at 24 bits.
        const bool deep =
            p.format == OutputFormat::Flac && s.flac24BitWhenDeeper && chain.sourceInfo.bitsPerSample > 16;
        std::vector<std::string> argv;
        argv.reserve(args.size());
        for (const QByteArray& a : args)
            argv.push_back(a.toStdString());
        engine::Result<engine::Encoder> program = engine::Encoder::startProgram(
            chain.top, argv, deep ? engine::ProgramInput::Pcm24 : engine::ProgramInput::Pcm16);
        if (program)
            e.attached = std::move(*program);
        else
            failure = program.error();
    }
    if (!failure.ok())
        return encoderStartFailure(failure, p, s, output);
    if (p.program) {
        e.attached.setTimeouts(std::chrono::seconds(std::max(1, s.encoderStallSeconds)),
                               std::chrono::seconds(std::max(1, s.encoderExitSeconds)));
        e.attached.setWaitProc([&sink]() {
            sink.pump();
            return !stopRequested(sink);
        });
    }
    return {};
}

namespace {

// Why the output can no longer be written to: removed (with its folder) or replaced since
// the encoder opened it as `written`; an empty text while it is still there.
QString outputGone(const QByteArray& outFile, const OutputStamp& written, const QString& output)
{
    const OutputStamp now = OutputStamp::of(outFile);
    if (!now.exists())
        return QCoreApplication::translate("Conversion", "Writing %1 failed: %2 (the output or its folder was removed).")
            .arg(nameOf(output), QString::fromLocal8Bit(std::strerror(errno)));
    if (!now.sameFileAs(written))
        return QCoreApplication::translate("Conversion", "Writing %1 failed: another file took its place.").arg(nameOf(output));
    return {};
}

// How often the pull loop looks whether its output is still where the encoder opened it.
constexpr std::chrono::milliseconds kOutputCheckInterval{50};

}  // namespace

// Pull: moves the chain's audio to its end through the encoder e (the WMA writer is fed
// here) in blocks of kPullBlockBytes, into meter when there is one; the sink is pumped after
// every block and told the progress. Stops at the block in progress on Cancel, a failure of
// the chain or the encoder, or an output removed or replaced meanwhile (looked for every
// kOutputCheckInterval and after the last block). Owns nothing: the chain and the encoder
// stay the caller's, still open.
Pulled pull(const Plan& p, Chain& chain, OutputEncoder& e, analysis::LoudnessMeter* meter, ConversionSink& sink,
            const QString& output, const QString& source)
{
    const OutputStamp written = OutputStamp::of(p.outFile);
    auto nextCheck = std::chrono::steady_clock::now() + kOutputCheckInterval;
    const std::size_t frameBytes = std::size_t(chain.info.frameBytes());  // the tempo stage delivers float
    alignas(float) char block[kPullBlockBytes];
    Pulled r;
    while (!chain.top.ended()) {
        const engine::Result<std::size_t> n = chain.top.read(block, kPullBlockBytes);
        if (!n) {
            if (stopRequested(sink))  // Cancel pressed while the encoder program held us up
                r.cancelled = true;
            else
                r.failure = encodeFailure(n.error(), p.program, output, source);
            return r;
        }
        // The output (or its folder) removed or replaced meanwhile: the writes would go to
        // a file nobody can reach. A look at the file is a system call: not one per block.
        if (*n > 0 && std::chrono::steady_clock::now() >= nextCheck) {
            r.failure = outputGone(p.outFile, written, output);
            if (!r.failure.isEmpty())
                return r;
            nextCheck = std::chrono::steady_clock::now() + kOutputCheckInterval;
        }
        if (e.wma && *n > 0) {
            if (const engine::Status w = e.wma.write(block, *n); !w) {
                r.failure = encodeFailure(w.error(), p.program, output, source);
                return r;
            }
        }
        r.bytes += *n;
        if (meter)
            meter->add(reinterpret_cast<const float*>(block), *n / frameBytes);
        sink.pump();
        if (stopRequested(sink)) {
            r.cancelled = true;
            return r;
        }
        if (*n == 0)
            break;
        if (const std::optional<int> percent = percentRead(chain))
            sink.progress(*percent);
    }
    if (r.bytes > 0)
        r.failure = outputGone(p.outFile, written, output);
    return r;
}

// Finish, the encoder: ends an encoder program at once on Cancel, else completes the output
// and waits for the program (bounded, a Cancel meanwhile counts); closes the WMA writer. The
// first failure stays in r; a whole pull that decoded no audio, or left the output empty,
// fails. Leaves the chain open for the caller to free.
void finishEncoder(const Plan& p, OutputEncoder& e, ConversionSink& sink, const QString& output,
                   const QString& source, Pulled& r)
{
    if (r.cancelled && e.attached && p.program)
        e.attached.cancel();
    if (e.attached) {
        const engine::Status done = e.attached.finish();
        if (!done && r.failure.isEmpty() && !r.cancelled) {
            r.failure = encodeFailure(done.error(), p.program, output, source);
            if (stopRequested(sink))  // Cancel pressed while waiting for the program to finish
                r.cancelled = true;
        }
    }
    if (e.wma) {
        const engine::Status done = e.wma.finish();
        if (!done && r.failure.isEmpty() && !r.cancelled)
            r.failure = encodeFailure(done.error(), p.program, output, source);
    }
    if (r.cancelled || !r.failure.isEmpty())
        return;
    if (r.bytes == 0)
        r.failure = QCoreApplication::translate("Conversion", "%1 holds no audio that could be decoded.").arg(nameOf(source));
    else if (OutputStamp::of(p.outFile).size() == 0)
        r.failure = QCoreApplication::translate("Conversion", "Nothing was written to %1.").arg(nameOf(output));
}

}  // namespace conversionstep
