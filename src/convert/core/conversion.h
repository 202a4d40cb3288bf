// Converting one audio file: the engine chain (decoder, resampling mixer when the source
// is not already at the target's rate and channel count, tempo and pitch stage), the
// encoder for the output format, and the pull loop that moves the audio through in blocks
// of 10000 bytes. No window is needed: the caller supplies the settings and a sink that
// shows progress, lets other events run after every block and says when to stop.
#pragma once

#include <QString>

#include <atomic>

struct ConversionSettings {
    QString format;        // "Wav", "Mp3", "Wma" or "Ogg", compared exactly
    int rate = 44100;      // Hz
    int bitrate = 128000;  // bits per second (Mp3 and Wma)
    int channels = 2;      // 1 or 2
    int oggQuality = 3;    // -1..10 (Ogg)
    int tempoPosition = 100;  // tempo slider position, 50..200 (percent of the source's speed)
    int keyShift = 0;         // semitones, -12..12
    // An encoder program (lame, oggenc) that accepts no input for this long, or has not
    // exited this long after its input ended, is ended and the file fails.
    int encoderStallSeconds = 60;
    int encoderExitSeconds = 30;
    bool highQualityStretch = true;  // tempo and key: "High quality" (Rubber Band) or "Fast" (SoundTouch)
};

class ConversionSink {
public:
    virtual ~ConversionSink();
    // Progress of the current file in percent (0..100), after every block.
    virtual void progress(int percent) = 0;
    // Called after every block, and every 50 ms or so while an encoder program keeps the
    // conversion waiting: let pending events run (repainting, a press of Cancel).
    virtual void pump() = 0;
    // Read after every pump(): true ends the conversion after that block (an encoder
    // program is then ended at once and its output removed).
    virtual bool cancelRequested() = 0;

    // Safe from any thread: asks the conversion in progress to stop, as cancelRequested()
    // does; a wait on an encoder program ends at once.
    void requestCancel() { m_cancel.store(true); }
    bool cancelFlagged() const { return m_cancel.load(); }

private:
    std::atomic<bool> m_cancel{false};
};

// A sink that does nothing and never cancels.
class NullConversionSink : public ConversionSink {
public:
    void progress(int) override {}
    void pump() override {}
    bool cancelRequested() override { return false; }
};

struct ConversionOutcome {
    enum Status { Converted, Cancelled, Failed } status = Failed;
    QString reason;  // one line the user can act on; empty unless Failed
    QString notes{}; // Converted, with something the user should know ("tags not copied: ...")
};

// Converts source into output with the settings. The engine must be initialised.
// - Converted: output is complete, with the source's tags and cover copied when it has any;
//   what could not be copied is in notes (never a failure: the audio is kept). A source
//   that holds less than its header states (an interrupted download) converts what is
//   there, with a note of where it ends and how much is missing.
// - Cancelled: the sink asked to stop; the loop ended after the block in progress and
//   everything was released; the partial output of the WAV and WMA writers stays (the
//   caller decides about it); an encoder program is ended at once and its output removed.
// - Failed: nothing usable was written. The output is removed when this call created or
//   overwrote it (only that regular file; never a folder or anything else); a file that
//   existed and was never touched stays. The source is never written. A source that cannot
//   be read to its end, a write that fails, an output (or its folder) removed meanwhile, and
//   an encoder program that stops responding all end the conversion at once.
ConversionOutcome convertFile(const QString& output, const QString& source, const ConversionSettings& settings,
                              ConversionSink& sink);

// The size of every pull of the loop.
inline constexpr int kPullBlockBytes = 10000;
