// The C++ layer over the C interface: every function reads the engine's error right after
// the call that failed, on the same thread.
#include "engine/engine.h"

#include "engine/bass.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace detail {
void freeStream(std::uint32_t handle) { BASS_StreamFree(handle); }
void dropEncoder(std::uint32_t handle)
{
    // Dropped without finish(): failed or cancelled, so its program is ended at once rather
    // than waited on, and its outcome is not asked for.
    BASS_Encode_Cancel(handle);
    BASS_Encode_Stop(handle);
}
void closeWma(std::uint32_t handle) { BASS_WMA_EncodeClose(handle); }
void freePlugin(std::uint32_t handle) { BASS_PluginFree(handle); }
}  // namespace detail

namespace {

// The error is asked for only when ok is false. Error::last() never yields ErrorCode::Ok, so
// calling it after a success would turn that success into an Unknown failure.
Status statusOf(BOOL ok)
{
    return ok ? Status() : Status(Error::last());
}

// Int16 has no flag of its own: it is the absence of BASS_SAMPLE_FLOAT, so the result can be ORed
// into any flag set or passed alone.
DWORD sampleFlag(Samples samples)
{
    return samples == Samples::Float ? DWORD(BASS_SAMPLE_FLOAT) : 0u;
}

// The engine reports failure as all bits set, so 0 stays a valid result, such as the position at
// the start of a stream.
Result<std::uint64_t> bytesOf(QWORD bytes)
{
    if (bytes == QWORD(-1))
        return Error::last();
    return std::uint64_t(bytes);
}

}  // namespace

// A code the engine has no text for gives a null pointer, which must not reach the std::string
// constructor.
std::string Error::sentence() const
{
    const char* text = BASS_ErrorGetText(int(code));
    return text ? std::string(text) : std::string();
}

Error Error::last()
{
    Error e;
    e.code = ErrorCode(BASS_ErrorGetCode());
    // A Status counts as success when its code is Ok, so a failure passed on with that code would
    // be lost. Unknown keeps it a failure.
    if (e.code == ErrorCode::Ok)
        e.code = ErrorCode::Unknown;
    const char* detail = BASS_ErrorGetDetail();
    e.detail = detail ? detail : "";
    return e;
}

// ---- StreamRef ---------------------------------------------------------------------------

Result<StreamInfo> StreamRef::info() const
{
    // Zeroed first, so that a field the engine leaves alone reads as 0 rather than as stack
    // contents.
    BASS_CHANNELINFO c{};
    if (!BASS_ChannelGetInfo(handle_, &c))
        return Error::last();
    StreamInfo i;
    i.rate = int(c.freq);
    i.channels = int(c.chans);
    i.samples = (c.flags & BASS_SAMPLE_FLOAT) ? Samples::Float : Samples::Int16;
    i.bitsPerSample = int(c.origres);
    return i;
}

Result<std::uint64_t> StreamRef::lengthBytes() const
{
    return bytesOf(BASS_ChannelGetLength(handle_, BASS_POS_BYTE));
}

Result<std::uint64_t> StreamRef::positionBytes() const
{
    return bytesOf(BASS_ChannelGetPosition(handle_, BASS_POS_BYTE));
}

Result<std::uint64_t> StreamRef::heardPositionBytes() const
{
    return bytesOf(BASS_ChannelGetPosition(handle_, BASS_POS_HEARD));
}

Result<std::uint64_t> StreamRef::mixerPositionBytes() const
{
    return bytesOf(BASS_Mixer_ChannelGetPosition(handle_));
}

Status StreamRef::setPositionBytes(std::uint64_t bytes)
{
    return statusOf(BASS_ChannelSetPosition(handle_, bytes, BASS_POS_BYTE));
}

// The same engine call as setPositionBytes(); only the mode differs, and BASS_POS_END sets where
// the data stops.
Status StreamRef::setEndBytes(std::uint64_t bytes)
{
    return statusOf(BASS_ChannelSetPosition(handle_, bytes, BASS_POS_END));
}

Result<double> StreamRef::seconds(std::uint64_t bytes) const
{
    const double s = BASS_ChannelBytes2Seconds(handle_, bytes);
    // Written as a negated comparison so that NaN, which compares false with everything, is taken
    // as a failure along with negative values.
    if (!(s >= 0))
        return Error::last();
    return s;
}

Result<std::uint64_t> StreamRef::bytes(double seconds) const
{
    return bytesOf(BASS_ChannelSeconds2Bytes(handle_, seconds));
}

// Two engine calls, either of which can fail. An error from the length query is handed on as it
// was read, and the conversion is then not tried.
Result<double> StreamRef::lengthSeconds() const
{
    const Result<std::uint64_t> b = lengthBytes();
    return b ? seconds(*b) : Result<double>(b.error());
}

Result<double> StreamRef::positionSeconds() const
{
    const Result<std::uint64_t> b = positionBytes();
    return b ? seconds(*b) : Result<double>(b.error());
}

// Goes through bytes(), so the target falls on a whole frame. In a 16-bit stereo stream at 44100
// Hz, 1.5 s is 66150 frames of 4 bytes, so byte 264600 is sought.
Status StreamRef::seekSeconds(double s)
{
    const Result<std::uint64_t> b = bytes(s);
    return b ? setPositionBytes(*b) : Status(b.error());
}

Result<std::size_t> StreamRef::read(void* buffer, std::size_t size)
{
    // DWORD is 32 bits wide, so a larger size is cut to INT_MAX before the cast: a request for
    // 3221225472 bytes asks for 2147483647. Callers must go by the returned count, not by the size
    // they passed.
    const DWORD n = BASS_ChannelGetData(handle_, buffer, DWORD(std::min<std::size_t>(size, INT_MAX)));
    if (n == DWORD(-1))
        return Error::last();
    return std::size_t(n);
}

Activity StreamRef::activity() const
{
    switch (BASS_ChannelIsActive(handle_)) {
    case BASS_ACTIVE_PLAYING:
        return Activity::Playing;
    case BASS_ACTIVE_STALLED:
        return Activity::Stalled;
    case BASS_ACTIVE_PAUSED:
        return Activity::Paused;
    // Any state not named above counts as Stopped, so ended() is true for it as well.
    default:
        return Activity::Stopped;
    }
}

std::optional<DamagedSamples> StreamRef::damagedSamples() const
{
    QWORD count = 0, first = 0;
    if (!BASS_StreamGetDamaged(handle_, &count, &first))
        return std::nullopt;
    // A position that cannot be converted becomes 0.0, so that the count is still reported. A
    // firstSeconds of 0 therefore does not prove that the damage is at the start.
    return DamagedSamples{count, seconds(first).value_or(0.0)};
}

std::optional<Shortfall> StreamRef::shortfall() const
{
    QWORD end = 0, stated = 0;
    if (!BASS_StreamGetShortfall(handle_, &end, &stated))
        return std::nullopt;
    Shortfall s;
    s.endBytes = end;
    s.statedBytes = stated;
    // As in damagedSamples(), a failed conversion leaves 0 here while the byte counts stay valid.
    s.endSeconds = seconds(end).value_or(0.0);
    s.statedSeconds = seconds(stated).value_or(0.0);
    return s;
}

Status StreamRef::play(bool restart)
{
    return statusOf(BASS_ChannelPlay(handle_, restart ? TRUE : FALSE));
}

Status StreamRef::pause()
{
    return statusOf(BASS_ChannelPause(handle_));
}

Status StreamRef::stop()
{
    return statusOf(BASS_ChannelStop(handle_));
}

Status StreamRef::setVolume(int percent)
{
    // -1 for the frequency and -101 for the pan mean "leave as it is". The clamp keeps the volume
    // in range: 150 becomes 100 and -5 becomes 0.
    return statusOf(BASS_ChannelSetAttributes(handle_, -1, std::clamp(percent, 0, 100), -101));
}

Status StreamRef::setGain(float gain)
{
    return statusOf(BASS_ChannelSetGain(handle_, gain));
}

// The engine sets tempo, sample rate and pitch in one call, so the values not meant to change are
// given as "leave as it is": 0 for the rate, -100 for the pitch. In setPitch(), -100 does the same
// for the tempo.
Status StreamRef::setTempoChange(float percent)
{
    return statusOf(BASS_FX_TempoSet(handle_, percent, 0.0f, -100.0f));
}

Status StreamRef::setPitch(float semitones)
{
    return statusOf(BASS_FX_TempoSet(handle_, -100.0f, 0.0f, semitones));
}

Status StreamRef::setLoop(std::uint64_t startBytes, std::uint64_t endBytes)
{
    return statusOf(BASS_StreamSetLoop(handle_, startBytes, endBytes));
}

Status StreamRef::addSource(const StreamRef& source)
{
    return statusOf(BASS_Mixer_StreamAddChannel(handle_, source.handle_, BASS_MIXER_DOWNMIX));
}

// ---- Stream --------------------------------------------------------------------------------

Stream::Stream(std::uint32_t handle) : StreamRef(handle), owner_(handle) {}

// The handle is held twice, in handle_ for the calls and in owner_ for freeing, and both must move
// together. The engine's pointers to the end procedures stay valid, because only the unique_ptrs
// move and not the functions they point to.
Stream::Stream(Stream&& other) noexcept
    : StreamRef(std::exchange(other.handle_, 0)), owner_(std::move(other.owner_)),
      endProcs_(std::move(other.endProcs_))
{
}

// The order matters: the old stream is freed while its end procedures still exist, and only then
// are they replaced. reset() relies on this too, by assigning an empty Stream.
Stream& Stream::operator=(Stream&& other) noexcept
{
    if (this != &other) {
        owner_ = std::move(other.owner_);  // frees the stream held now first
        endProcs_ = std::move(other.endProcs_);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

Stream::~Stream()
{
    owner_.reset();  // before endProcs_: freeing waits for a running end procedure
}

// Gives up ownership without freeing. endProcs_ stays behind, so whoever takes the handle must
// also take the procedures, as openTempo() does.
std::uint32_t Stream::release()
{
    handle_ = 0;
    return owner_.release();
}

Status Stream::onEnd(std::function<void()> proc)
{
    // Each procedure gets a heap box of its own, since the engine keeps its raw address. Growth of
    // endProcs_ or a move of the Stream must not shift it.
    auto box = std::make_unique<std::function<void()>>(std::move(proc));
    const HSYNC sync = BASS_ChannelSetSync(
        handle_, BASS_SYNC_END, 0,
        [](HSYNC, DWORD, DWORD, void* user) { (*static_cast<std::function<void()>*>(user))(); }, box.get());
    if (!sync)
        return Error::last();
    // Kept only once the engine has accepted it; on failure the box dies with this call. Further
    // calls add procedures and do not replace earlier ones.
    endProcs_.push_back(std::move(box));
    return {};
}

Result<Stream> openFile(const std::string& path, const FileOptions& options)
{
    // LengthScan::Stated adds no flag: it is what remains when neither scan is asked for.
    DWORD flags = sampleFlag(options.samples);
    if (!options.playable)
        flags |= BASS_STREAM_DECODE;
    if (options.scan == LengthScan::Before)
        flags |= BASS_STREAM_PRESCAN;
    else if (options.scan == LengthScan::Background)
        flags |= BASS_STREAM_BACKGROUNDSCAN;
    if (options.wmaHeaderLength)
        flags |= BASS_STREAM_STATEDLENGTH;
    const HSTREAM h = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, flags);
    if (!h)
        return Error::last();
    return Stream(h);
}

Result<Stream> openTempo(Stream source, const TempoOptions& options)
{
    DWORD flags = BASS_FX_FREESOURCE | sampleFlag(options.samples);
    if (!options.playable)
        flags |= BASS_STREAM_DECODE;
    if (options.stretcher == Stretcher::HighQuality)
        flags |= BASS_FX_TEMPO_HQ;
    const HSTREAM h = BASS_FX_TempoCreate(source.handle_, flags);
    // The returned Error is built before the parameter source is destroyed, so freeing the source
    // cannot overwrite the code being read.
    if (!h)
        return Error::last();  // source is still ours, and freed on the way out
    static_cast<void>(source.release());  // the stage frees it with itself
    Stream stage(h);
    // End procedures set on the source can still run while the stage lives, so their boxes move to
    // the stage, whose destructor frees the streams first and the boxes after.
    stage.endProcs_ = std::move(source.endProcs_);
    return stage;
}

Result<Stream> openMixer(int rate, int channels, const MixerOptions& options)
{
    DWORD flags = sampleFlag(options.samples);
    if (!options.playable)
        flags |= BASS_STREAM_DECODE;
    // A negative int would wrap in the cast, -1 becoming 4294967295, so negatives are passed as 0.
    const HSTREAM h = BASS_Mixer_StreamCreate(DWORD(std::max(rate, 0)), DWORD(std::max(channels, 0)), flags);
    if (!h)
        return Error::last();
    return Stream(h);
}

// ---- encoders ------------------------------------------------------------------------------

Result<Encoder> Encoder::adopt(std::uint32_t h)
{
    if (!h)
        return Error::last();
    Encoder e;
    e.handle_.reset(h);
    e.started_ = h;
    return e;
}

Result<Encoder> Encoder::startWav(const StreamRef& stream, const std::string& path)
{
    return adopt(BASS_Encode_Start(stream.handle_, path.c_str(), BASS_ENCODE_PCM, nullptr, nullptr));
}

Result<Encoder> Encoder::startProgram(const StreamRef& stream, const std::vector<std::string>& argv,
                                      ProgramInput input)
{
    // The pointers borrow from argv and the array ends with a null, as an argument vector must.
    // Both live until the start call has returned.
    std::vector<const char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(a.c_str());
    args.push_back(nullptr);
    return adopt(
        BASS_Encode_StartArgv(stream.handle_, args.data(), input == ProgramInput::Pcm24 ? DWORD(BASS_ENCODE_24BIT) : 0u));
}

Status Encoder::setTimeouts(std::chrono::milliseconds stall, std::chrono::milliseconds exit)
{
    // The count is held within 1 to UINT_MAX, so 60 s becomes 60000, while zero or a negative
    // duration becomes 1 ms.
    const auto ms = [](std::chrono::milliseconds d) { return DWORD(std::clamp<long long>(d.count(), 1, UINT_MAX)); };
    return statusOf(BASS_Encode_SetTimeouts(handle_.get(), ms(stall), ms(exit)));
}

Status Encoder::setWaitProc(std::function<bool()> keepWaiting)
{
    // The new procedure is registered before the old one is destroyed, so the engine never holds a
    // pointer to a freed box. If registering fails, waitProc_ is left untouched.
    auto box = std::make_unique<std::function<bool()>>(std::move(keepWaiting));
    const BOOL ok = BASS_Encode_SetWaitProc(
        handle_.get(),
        [](HENCODE, void* user) -> BOOL { return (*static_cast<std::function<bool()>*>(user))() ? TRUE : FALSE; },
        box.get());
    if (!ok)
        return Error::last();
    waitProc_ = std::move(box);  // the one it replaces is no longer called
    return {};
}

void Encoder::cancel() const
{
    // Uses started_ and not handle_, because finish() empties handle_ before it waits, which is
    // just when another thread may need to cancel.
    if (started_)
        BASS_Encode_Cancel(started_);
}

Status Encoder::finish()
{
    // No engine call has failed here, so the Error is built by hand instead of being read from the
    // engine. A second finish() ends up here.
    if (!handle_)
        return Error{ErrorCode::Handle, "No encoder is attached."};
    // Released before the stop, so that the destructor does not run dropEncoder() on an encoder
    // that is already finished. The handle is gone even when the stop reports a failure.
    return statusOf(BASS_Encode_Stop(handle_.release()));
}

Result<WmaEncoder> WmaEncoder::open(const std::string& path, int rate, int channels, Samples samples, int bitrate)
{
    const HWMENCODE h = BASS_WMA_EncodeOpenFile(DWORD(std::max(rate, 0)), DWORD(std::max(channels, 0)),
                                                sampleFlag(samples), DWORD(std::max(bitrate, 0)), path.c_str());
    if (!h)
        return Error::last();
    WmaEncoder e;
    e.handle_.reset(h);
    return e;
}

Status WmaEncoder::write(const void* buffer, std::size_t size)
{
    return statusOf(BASS_WMA_EncodeWrite(handle_.get(), buffer, DWORD(std::min<std::size_t>(size, INT_MAX))));
}

Status WmaEncoder::finish()
{
    if (!handle_)
        return Error{ErrorCode::Handle, "No WMA file is open."};
    // Released first, as in Encoder::finish(), so the file is closed once. Only this path reports
    // the result of the close; the destructor drops it.
    return statusOf(BASS_WMA_EncodeClose(handle_.release()));
}

std::vector<int> wmaBitrates(int rate, int channels)
{
    std::vector<int> rates;
    if (rate <= 0 || channels <= 0)
        return rates;
    // The engine's list ends with a 0 entry. A null pointer, meaning no rates, leaves the vector
    // empty.
    if (const DWORD* r = BASS_WMA_EncodeGetRates(DWORD(rate), DWORD(channels), 0))
        for (; *r; ++r)
            rates.push_back(int(*r));
    return rates;
}

// ---- plug-ins and the device ---------------------------------------------------------------

Plugin Plugin::load(const std::string& fileName)
{
    Plugin p;
    p.handle_.reset(BASS_PluginLoad(fileName.c_str(), 0));
    return p;
}

Status openDevice(OutputDevice device, int rate)
{
    // The enum's values are the engine's device numbers, so -1 (default), 0 (no sound) or any
    // other number cast to OutputDevice passes straight through.
    return statusOf(BASS_Init(int(device), DWORD(std::max(rate, 0)), 0, nullptr, nullptr));
}

void closeDevice()
{
    BASS_Free();
}

std::uint64_t outputFramesPlayed()
{
    return BASS_GetOutputFramesPlayed();
}

}  // namespace engine
