#include "filelist/core/analysiscache.h"

#include "shared/core/pathbytes.h"
#include "analysis/tuning.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <vector>

namespace {

// The first line of the cache file; a file that does not start with it is not read (an
// older program's cache is measured again, and replaced at the next save).
constexpr char kHeader[] = "ZephraAudioConverter analysis cache 2";
// A larger file is not read: 100 000 entries take about 25 MB, twice that before a rewrite.
constexpr qint64 kMaxCacheBytes = 256 * 1024 * 1024;
// A journal past this size is rewritten even when most of its records are live.
constexpr qint64 kRewriteBytes = 96 * 1024 * 1024;
// Records beyond twice the live ones before the journal is rewritten.
constexpr qint64 kJournalSlack = 1024;
// A line longer than this is damaged (a path is at most 4096 bytes, encoded three times that).
constexpr qsizetype kMaxLineBytes = 64 * 1024;
// How long a save waits for another copy of the program that holds the lock.
constexpr int kLockWaitMs = 2000;

// What the detectors and the meter can report; a stored figure outside is damaged. The tempo
// range is wider than the detector's 58..185 BPM, the loudness bounded by the absolute gate.
constexpr double kLowestBpm = 30, kHighestBpm = 300;
constexpr double kLowestLufs = -70, kHighestLufs = 10;
constexpr double kLowestPeakDbtp = -100, kHighestPeakDbtp = 30;

constexpr char kFiguresKind[] = "F";
enum Field { Kind, Path, Version, Device, Inode, Size, Modified, Changed, Bpm, Key, Lufs, TagBpm, TagKey, Peak, Tuning, kFields };

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens path without following a link at its end and without waiting (a FIFO opens at once
// and is then refused); -1 unless it is a regular file.
int openRegular(const QByteArray& path, int flags, struct stat& st)
{
    const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readAt(int fd, qint64 offset, qint64 length, QByteArray& out)
{
    out.resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out.data() + done, std::size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    out.resize(done);
    return done == length;
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// An exclusive lock on the cache's lock file (beside it, never replaced, so that every copy
// of the program locks the same file however often the cache is rewritten).
class CacheLock {
public:
    explicit CacheLock(const QByteArray& path)
    {
        struct stat st;
        fd_ = openRegular(path, O_RDWR | O_CREAT, st);
        if (fd_ < 0)
            return;
        const QDeadlineTimer deadline(kLockWaitMs);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            QThread::msleep(2);
        }
    }
    ~CacheLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
    }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

quint32 crcOf(QByteArrayView data)
{
    return quint32(::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
}

// Paths and tag texts may hold tabs and line breaks: each text field is percent-encoded.
QByteArray encoded(const QString& text) { return QUrl::toPercentEncoding(text, "/ "); }
// A path keeps its bytes, also those that are not UTF-8 (pathbytes.h).
QByteArray encodedPath(const QString& path) { return pathToBytes(path).toPercentEncoding("/ "); }
QString decodedPath(QByteArrayView field) { return pathFromBytes(QByteArray::fromPercentEncoding(field.toByteArray())); }
QString decoded(QByteArrayView field)
{
    if (!field.contains('%'))
        return QString::fromUtf8(field);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field.toByteArray()));
}

// A key as the cache writes it (keyName's text, encoded); nothing for anything else.
std::optional<analysis::MusicalKey> storedKey(QByteArrayView field)
{
    static const QHash<QByteArray, analysis::MusicalKey> keys = [] {
        QHash<QByteArray, analysis::MusicalKey> all;
        for (int tonic = 0; tonic < 12; ++tonic)
            for (bool minor : {false, true})
                all.insert(encoded(analysis::keyName({tonic, minor})), {tonic, minor});
        return all;
    }();
    const auto it = keys.constFind(field.toByteArray());
    return it == keys.cend() ? std::nullopt : std::optional<analysis::MusicalKey>(*it);
}

QByteArray number(const std::optional<double>& v) { return v ? QByteArray::number(*v, 'g', 10) : QByteArray(); }

// An empty field is "not detected"; anything else must be a number within [low, high].
bool readFigure(QByteArrayView field, double low, double high, std::optional<double>& out)
{
    if (field.isEmpty())
        return true;
    bool ok = false;
    const double v = field.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < low || v > high)
        return false;
    out = v;
    return true;
}

// Figures a cache line could hold: a figure outside the ranges is not kept (it would be read
// back as damaged).
bool storable(const FileFigures& f)
{
    const auto within = [](const std::optional<double>& v, double low, double high) {
        return !v || (std::isfinite(*v) && *v >= low && *v <= high);
    };
    return within(f.bpm, kLowestBpm, kHighestBpm) && within(f.loudnessLufs, kLowestLufs, kHighestLufs)
           && within(f.truePeakDbtp, kLowestPeakDbtp, kHighestPeakDbtp)
           && within(f.tuningHz, analysis::kTuningLowestHz, analysis::kTuningHighestHz);
}

}  // namespace

QByteArray AnalysisCache::figuresLine(const QString& path, const FileIdentity& id, const FileFigures& f)
{
    QByteArray line = kFiguresKind;
    line += '\t' + encodedPath(path) + '\t' + QByteArray::number(analysis::kFiguresVersion) + '\t'
            + QByteArray::number(id.device) + '\t' + QByteArray::number(id.inode) + '\t' + QByteArray::number(id.size)
            + '\t' + QByteArray::number(id.modifiedNs) + '\t' + QByteArray::number(id.changedNs) + '\t'
            + number(f.bpm) + '\t' + (f.key ? encoded(analysis::keyName(*f.key)) : QByteArray()) + '\t'
            + number(f.loudnessLufs) + '\t' + encoded(f.tagBpm) + '\t' + encoded(f.tagKey) + '\t'
            + number(f.truePeakDbtp) + '\t' + number(f.tuningHz);
    line += '\t' + QByteArray::number(crcOf(line), 16).rightJustified(8, '0') + '\n';
    return line;
}

AnalysisCache::Entry AnalysisCache::entryOf(const FileIdentity& file, const FileFigures& f, quint64 used)
{
    Entry e;
    e.size = file.size;
    e.modifiedNs = file.modifiedNs;
    e.changedNs = file.changedNs;
    e.device = file.device;
    e.inode = file.inode;
    e.bpm = f.bpm.value_or(qQNaN());
    e.lufs = f.loudnessLufs.value_or(qQNaN());
    e.peak = f.truePeakDbtp.value_or(qQNaN());
    e.tuning = f.tuningHz.value_or(qQNaN());
    if (f.key) {
        e.tonic = qint8(f.key->tonic);
        e.minor = f.key->minor;
    }
    e.tagBpm = f.tagBpm;
    e.tagKey = f.tagKey;
    e.used = used;
    return e;
}

FileFigures AnalysisCache::figuresOf(const Entry& e, const FileIdentity& file)
{
    const auto known = [](double v) { return std::isnan(v) ? std::nullopt : std::optional<double>(v); };
    FileFigures f;
    f.bpm = known(e.bpm);
    f.loudnessLufs = known(e.lufs);
    f.truePeakDbtp = known(e.peak);
    f.tuningHz = known(e.tuning);
    if (e.tonic >= 0)
        f.key = analysis::MusicalKey{e.tonic, e.minor};
    f.tagBpm = e.tagBpm;
    f.tagKey = e.tagKey;
    f.identity = file;
    return f;
}

bool AnalysisCache::sameFile(const Entry& e, const FileIdentity& file)
{
    return e.size == file.size && e.modifiedNs == file.modifiedNs && e.changedNs == file.changedNs
           && e.device == file.device && e.inode == file.inode;
}

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity id;
    id.path = path;
    struct stat st;
    if (path.isEmpty() || ::stat(pathToBytes(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return id;
    id.size = qint64(st.st_size);
    id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    return id;
}

AnalysisCache::AnalysisCache(QString filePath, int maxEntries)
    : filePath_(std::move(filePath)), maxEntries_(std::max(1, maxEntries))
{
}

QString AnalysisCache::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/ZephraAudioConverter/analysis.tsv");
}

// Reads the cache file once, on first use (on a worker, never on the window's thread).
void AnalysisCache::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    struct stat st;
    const Fd fd(openRegular(pathToBytes(filePath_), O_RDONLY, st));
    if (fd.get() < 0 || st.st_size > kMaxCacheBytes)
        return;
    QByteArray data;
    readAt(fd.get(), 0, st.st_size, data);
    fileDevice_ = quint64(st.st_dev);
    fileInode_ = quint64(st.st_ino);
    parse(data, 0, false);
}

void AnalysisCache::parse(const QByteArray& data, qint64 offset, bool skipPending)
{
    qsizetype at = 0;
    if (offset == 0) {
        records_ = 0;
        const qsizetype end = data.indexOf('\n');
        headerOk_ = end >= 0 && QByteArrayView(data).first(end) == kHeader;
        if (!headerOk_)
            return;
        at = end + 1;
        // Lines are over 100 bytes: room for all of them at once rather than growing by rehashes.
        entries_.reserve(std::max(entries_.size(), qsizetype(data.size() / 100)));
    }
    std::array<QByteArrayView, kFields> f;
    for (qsizetype end; (end = data.indexOf('\n', at)) >= 0; at = end + 1) {
        ++records_;
        const QByteArrayView line = QByteArrayView(data).sliced(at, end - at);
        const qsizetype crcAt = line.lastIndexOf('\t');
        if (line.size() > kMaxLineBytes || crcAt < 0 || line.size() - crcAt - 1 != 8)
            continue;
        bool crcOk = false;
        if (line.sliced(crcAt + 1).toUInt(&crcOk, 16) != crcOf(line.first(crcAt)) || !crcOk)
            continue;
        // The fields before the checksum; the kind and the path are in every record.
        const QByteArrayView body = line.first(crcAt);
        int count = 0;
        for (qsizetype from = 0;;) {
            const qsizetype tab = body.indexOf('\t', from);
            if (count < kFields)
                f[std::size_t(count)] = body.sliced(from, (tab < 0 ? body.size() : tab) - from);
            ++count;
            if (tab < 0)
                break;
            from = tab + 1;
        }
        if (count < 2 || f[Kind].isEmpty() || f[Path].isEmpty())
            continue;
        if (f[Kind] != kFiguresKind) {
            others_.insert(f[Kind].toByteArray() + '\t' + f[Path].toByteArray(), line.toByteArray());
            continue;
        }
        // Figures of another analysis version, or with a field out of place, are not used.
        if (count != kFields || f[Version].toInt() != analysis::kFiguresVersion)
            continue;
        const QString path = decodedPath(f[Path]);
        if (path.isEmpty() || (skipPending && pendingPaths_.contains(path)))
            continue;
        FileIdentity id;
        FileFigures figures;
        bool ok[5] = {};
        id.device = f[Device].toULongLong(&ok[0]);
        id.inode = f[Inode].toULongLong(&ok[1]);
        id.size = f[Size].toLongLong(&ok[2]);
        id.modifiedNs = f[Modified].toLongLong(&ok[3]);
        id.changedNs = f[Changed].toLongLong(&ok[4]);
        if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || id.size < 0
            || !readFigure(f[Bpm], kLowestBpm, kHighestBpm, figures.bpm)
            || !readFigure(f[Lufs], kLowestLufs, kHighestLufs, figures.loudnessLufs)
            || !readFigure(f[Peak], kLowestPeakDbtp, kHighestPeakDbtp, figures.truePeakDbtp)
            || !readFigure(f[Tuning], analysis::kTuningLowestHz, analysis::kTuningHighestHz, figures.tuningHz))
            continue;
        if (!f[Key].isEmpty()) {
            figures.key = storedKey(f[Key]);
            if (!figures.key)
                continue;
        }
        if (!f[TagBpm].isEmpty())
            figures.tagBpm = decoded(f[TagBpm]);
        if (!f[TagKey].isEmpty())
            figures.tagKey = decoded(f[TagKey]);
        entries_.insert(path, entryOf(id, figures, ++clock_));  // the journal lists the most recent last
    }
    readOffset_ = offset + at;  // a line not ended yet (being written) is read next time
}

std::optional<FileFigures> AnalysisCache::find(const FileIdentity& file)
{
    QMutexLocker lock(&mutex_);
    load();
    const auto it = entries_.find(file.path);
    if (!file.exists() || it == entries_.end() || !sameFile(*it, file))
        return std::nullopt;
    it->used = ++clock_;
    return figuresOf(*it, file);
}

void AnalysisCache::store(const FileIdentity& file, const FileFigures& figures)
{
    if (!file.exists() || file.path.isEmpty() || !figures.error.isEmpty() || !storable(figures))
        return;
    QMutexLocker lock(&mutex_);
    load();
    entries_.insert(file.path, entryOf(file, figures, ++clock_));
    pending_ += figuresLine(file.path, file, figures);
    pendingPaths_.insert(file.path);
}

bool AnalysisCache::save()
{
    QMutexLocker lock(&mutex_);
    load();
    if (pending_.isEmpty())
        return true;
    const QByteArray path = pathToBytes(filePath_);
    QDir().mkpath(QFileInfo(filePath_).path());
    const CacheLock cacheLock(path + ".lock");
    if (!cacheLock.held())
        return false;
    // Something else at the cache's path (a FIFO, a link, a folder) is not ours to replace.
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    // What other copies of the program appended (or rewrote) since this one read the file.
    const Fd fd(openRegular(path, O_RDWR | O_APPEND, st));
    if (fd.get() >= 0 && st.st_size <= kMaxCacheBytes) {
        QByteArray data;
        if (quint64(st.st_dev) == fileDevice_ && quint64(st.st_ino) == fileInode_ && headerOk_
            && st.st_size >= readOffset_) {
            readAt(fd.get(), readOffset_, st.st_size - readOffset_, data);
            parse(data, readOffset_, true);
        } else {
            readAt(fd.get(), 0, st.st_size, data);
            fileDevice_ = quint64(st.st_dev);
            fileInode_ = quint64(st.st_ino);
            parse(data, 0, true);
        }
    } else {
        headerOk_ = false;
    }
    const qint64 live = qint64(entries_.size() + others_.size());
    const qint64 records = records_ + pending_.count('\n');
    if (fd.get() < 0 || !headerOk_ || records > 2 * live + kJournalSlack
        || qint64(st.st_size) + pending_.size() > kRewriteBytes || entries_.size() > maxEntries_)
        return rewrite();
    return append(fd.get(), qint64(st.st_size));
}

// Under the lock: the pending lines after the file's last.
bool AnalysisCache::append(int fd, qint64 fileSize)
{
    QByteArray out;
    if (fileSize > 0) {
        QByteArray last;
        // A line a writer left unfinished (it died) is ended first, then dropped as damaged.
        if (!readAt(fd, fileSize - 1, 1, last))
            return false;
        if (last != "\n")
            out += '\n';
    }
    out += pending_;
    if (!writeAll(fd, out))
        return false;
    records_ += out.count('\n');
    readOffset_ = fileSize + out.size();
    pending_.clear();
    pendingPaths_.clear();
    return true;
}

// Under the lock: the live records to a new file renamed over the old, the most recently
// stored or used maxEntries_ of them.
bool AnalysisCache::rewrite()
{
    std::vector<std::pair<quint64, QString>> order;
    order.reserve(std::size_t(entries_.size()));
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        order.emplace_back(it->used, it.key());
    std::sort(order.begin(), order.end());
    const std::size_t dropped = order.size() > std::size_t(maxEntries_) ? order.size() - std::size_t(maxEntries_) : 0;
    for (std::size_t i = 0; i < dropped; ++i)
        entries_.remove(order[i].second);
    QByteArray out = QByteArray(kHeader) + '\n';
    for (const QByteArray& line : std::as_const(others_))
        out += line + '\n';
    for (std::size_t i = dropped; i < order.size(); ++i) {
        const Entry& e = *entries_.constFind(order[i].second);
        FileIdentity id;
        id.size = e.size;
        id.modifiedNs = e.modifiedNs;
        id.changedNs = e.changedNs;
        id.device = e.device;
        id.inode = e.inode;
        out += figuresLine(order[i].second, id, figuresOf(e, id));
    }
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return false;
    struct stat st;
    if (::stat(pathToBytes(filePath_).constData(), &st) == 0) {
        fileDevice_ = quint64(st.st_dev);
        fileInode_ = quint64(st.st_ino);
    }
    headerOk_ = true;
    readOffset_ = out.size();
    records_ = qint64(others_.size() + entries_.size());
    pending_.clear();
    pendingPaths_.clear();
    return true;
}

int AnalysisCache::size()
{
    QMutexLocker lock(&mutex_);
    load();
    return int(entries_.size());
}
