// File decoder channel: FFmpeg demuxing and decoding to interleaved 16-bit or float.
#pragma once

#include "engine/channel.h"
#include "engine/ffmpeg_util.h"
#include "engine/readahead.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Which plug-ins are loaded (BASS_PluginLoad); formats behind them open only then.
void setPluginLoaded(int plugin, bool loaded);
enum Plugin { PluginWma = 1, PluginAac = 2 };

// For tests: called with the file's path before every read of a file's data, on the
// thread that reads; a hook that blocks stands for storage that stalls (a share that went
// away). nullptr removes it.
using ReadHook = void (*)(const char* path);
void setReadHookForTests(ReadHook hook);

// Waits at most timeout until no background scan runs (BASS_Free, after the streams are
// freed and their scans cancelled); false when one still runs (held up by its file).
bool waitForBackgroundScans(std::chrono::milliseconds timeout);

class FileDecoder final : public Channel, public std::enable_shared_from_this<FileDecoder> {
public:
    // Opens path (UTF-8) with BASS_SAMPLE_FLOAT / BASS_STREAM_PRESCAN / BASS_STREAM_DECODE /
    // BASS_STREAM_STATEDLENGTH / BASS_STREAM_BACKGROUNDSCAN flags; nullptr with the
    // thread's error set when the file cannot be decoded.
    static std::shared_ptr<FileDecoder> open(const std::string& path, DWORD flags);

    ~FileDecoder() override;

    bool waitReadable(std::chrono::milliseconds timeout) override;
    // BASS_STREAM_BACKGROUNDSCAN: true once the exact length and the index are there (the
    // next seek is sample-exact). False while counting, or without a background scan.
    bool backgroundScanDone() const { return scannedLength() > 0; }
    DWORD sourceBits() const override { return m_sourceBits; }
    // Once decoding has reached the end of a file that holds less than it states (and did
    // not shrink while it was read): true with the frame where the audio ended and the
    // length the file states. Safe from any thread.
    bool endedShort(std::int64_t& end, std::int64_t& stated) const;
    // Plays [start, end) (frames) over and over: decoding returns from end to start (or
    // from the file's end, when it ends first), so a stage above sees one continuous
    // stream; a single read never crosses the return. start < 0 ends the loop. Applies
    // at once, keeping what is decoded ahead where it still fits. Called with mutex() held.
    bool setLoop(std::int64_t start, std::int64_t end);
    // Samples of a float source that are not a number, infinite or beyond kMaxSampleMagnitude
    // were delivered as silence: true with how many and the frame of the first. Safe from any
    // thread.
    bool damagedSamples(std::int64_t& count, std::int64_t& firstFrame) const;

protected:
    std::int64_t readImpl(void* buffer, std::uint64_t bytes) override;
    QWORD lengthImpl() override;
    QWORD positionImpl() override;
    bool setPositionImpl(QWORD bytes) override;
    bool endedImpl() override;
    void freed() override;

private:
    struct IndexEntry {
        std::int64_t pos;     // byte position of the frame's packet in the file
        std::int64_t pts;     // the frame's time stamp
        std::int64_t sample;  // first output sample of the frame
    };

    FileDecoder(SampleFormat format, DWORD flags);
    // Opens (or reopens) the demuxer and decoder; error code on failure.
    int openInput();
    // Decodes until pending output exists; false at the end or on a fatal error.
    bool decodeMore();
    // Stores the converted samples of m_frame, dropping those before m_discardUntil.
    bool takeFrame();
    std::int64_t frameSample(const AVFrame* frame) const;
    std::int64_t scanLength(std::vector<IndexEntry>* index = nullptr, const std::atomic<bool>* cancel = nullptr);
    std::int64_t containerLength() const;
    std::int64_t statedLength() const;
    // The length the file's header states, whether or not the file still holds that much;
    // -1 when it states none.
    std::int64_t declaredLength() const;
    // The file is smaller now than when it was opened (cut while it was read).
    bool shrankSinceOpened() const;
    bool prescan();
    // Moves the demuxer and decoder to a frame; false with the thread's error set.
    bool seekNow(std::int64_t target);
    bool countByDecoding(const std::atomic<bool>* cancel);

    // BASS_STREAM_BACKGROUNDSCAN: the exact length and the index, counted on a thread of
    // its own; taken over at the next seek (while the read-ahead is stopped), and reported
    // by lengthImpl as soon as they are there.
    struct BackgroundScan;
    void startBackgroundScan();
    void cancelBackgroundScan();
    void adoptBackgroundScan();
    std::int64_t scannedLength() const;  // -1 until the scan has succeeded
    // The length to report: the scan's, the exact one, or else the one the file states.
    std::int64_t currentLength() const;
    bool resetCodec();
    // Decoding stopped before the true end of the file: the reason, given to every later
    // read (whichever thread decoded, the reading side reports it).
    void setFault(int code, const std::string& why);
    // At the true end: a file that delivered clearly less than it states is incomplete; a
    // failure when it shrank while it was read, else where it ended is kept (endedShort).
    void checkShortfall();
    // After the data: the fault as the calling thread's error; -1, or `done` when that
    // much was delivered in this read already (the fault then comes with the next one).
    std::int64_t reportFault(std::int64_t done);

    // Bounds what reading may cost, through FFmpeg's interrupt callback: while opening, a
    // budget of bytes read and a deadline; afterwards, a limit on the bytes read without
    // one packet of our stream (long runs of zeros or junk after the audio count as its end).
    struct ReadGuard {
        bool opening = false;
        std::int64_t openDeadlineNs = 0;
        std::int64_t openBytes = 0;  // what opening may read (the leading tag's size on top)
        std::int64_t bytesRead = 0;
        std::int64_t bytesAtPacket = 0;  // bytes read when our stream last gave a packet
        bool gapHit = false;
        bool gapRule = false;
        bool stop();  // true: fail the read in progress
        void packetSeen() { bytesAtPacket = bytesRead; }
        // After a seek: reading starts afresh.
        void rearm(AVIOContext* pb)
        {
            packetSeen();
            gapHit = false;
            pb->error = 0;
        }
    };
    // The file, read through our own I/O so that every read is guarded and the file's size
    // is asked once while opening (FFmpeg's WAV header scan asks for it every 8 bytes).
    struct FileIo {
        int fd = -1;
        std::string path;
        std::int64_t size = -1;  // cached while opening
        AVIOContext* pb = nullptr;
        ReadGuard guard;
        ~FileIo();
        static int read(void* opaque, std::uint8_t* buf, int size);
        static std::int64_t seek(void* opaque, std::int64_t offset, int whence);
    };
    // Reads the next packet of any stream; AVERROR_EOF as well when the read guard found
    // nothing but a long run of data without audio.
    int readPacket(AVPacket* packet);

    std::string m_path;
    std::unique_ptr<FileIo> m_io;  // outlives m_fmt, which uses it
    ff::InputPtr m_fmt;
    ff::CodecPtr m_codec;
    ff::SwrPtr m_swr;
    ff::FramePtr m_frame;
    ff::PacketPtr m_packet;
    int m_stream = -1;
    DWORD m_sourceBits = 0;  // of the file's encoding; 0 for lossy codecs
    bool m_rawStream = false;
    bool m_clipToLength = false;  // deliver no more than m_length (MP4 end trimming)  // raw elementary stream (MP3, MP2, ADTS): seek by byte index
    int m_swrFormat = -1;
    AVChannelLayout m_swrLayout{};
    int m_swrRate = 0;

    std::vector<std::uint8_t> m_pending;
    std::size_t m_pendingOffset = 0;
    std::int64_t m_position = 0;      // frames delivered (or seeked to)
    std::int64_t m_nextSample = 0;    // sample index of the next decoded frame
    std::int64_t m_discardUntil = -1; // after a seek: drop decoded samples before this
    std::int64_t m_length = -1;       // frames, exact; -1 unknown
    std::int64_t m_statedLength = -1; // frames the file states (reported while m_length is unknown)
    std::int64_t m_declaredLength = -1;  // frames the header states, even beyond the file's end
    std::int64_t m_openedSize = -1;      // the file's size in bytes when it was opened
    // Where a file that holds less than it states ended, set by whichever thread decodes;
    // the stated length is stored first, the end (released) last. -1 while not so.
    std::atomic<std::int64_t> m_shortEnd{-1};
    std::atomic<std::int64_t> m_shortStated{-1};
    // Damaged samples silenced so far, and the frame of the first (-1 while none).
    std::atomic<std::int64_t> m_damagedCount{0};
    std::atomic<std::int64_t> m_firstDamaged{-1};
    // Silences the damaged samples of m_frame (a float or double frame) whose first sample is
    // `sample`; false when the frame could not be made writable.
    bool silenceDamaged(std::int64_t sample);
    std::shared_ptr<BackgroundScan> m_scan;
    bool m_scanIndexTaken = false;  // the background scan's index is in m_index
    std::int64_t m_firstPts = AV_NOPTS_VALUE;
    bool m_draining = false;
    bool m_eof = false;
    int m_badPackets = 0;
    // A fault is stored by whichever thread decodes (the read-ahead thread once it runs)
    // and read by the reading side, which may ask endedImpl at any time: the code is
    // stored after its detail, so a reader that sees the code also sees the detail.
    std::atomic<int> m_faultCode{BASS_OK};   // BASS_OK while the stream is readable
    std::string m_faultDetail;
    std::atomic<bool> m_faultReported{false};
    std::vector<IndexEntry> m_index;  // with BASS_STREAM_PRESCAN

    // Read-ahead (decoder_readahead.cpp): once reading starts, a thread decodes into a
    // bounded queue. While it runs only it touches the demuxer, the decoder and m_pending;
    // seeks are handed to it through the queue.
    void startWorker();
    void stopWorker();
    void workerLoop();
    // The read-ahead thread, at the loop's end: decoding goes on from its start.
    void returnToLoopStart(const ReadAheadQueue::Work& work);
    std::thread m_worker;
    std::atomic<bool> m_workerRunning{false};  // written by the reading side
    std::int64_t m_producePos = 0;  // the read-ahead thread's next frame
    bool m_loopSet = false;         // the reading side's: a loop region is set
    // About 0.7 s of stereo float at 44.1 kHz: enough to ride over a slow block.
    static constexpr std::size_t kReadAheadBytes = 256 * 1024;
    ReadAheadQueue m_readAhead;
};

}  // namespace engine
