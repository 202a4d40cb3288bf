#include "filelist/core/listanalysis.h"

#include "tags/tags.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The first line of the cache file; a file that does not start with it is not ours.
constexpr char kHeader[] = "ZephraAudioConverter analysis cache 1";
// A larger file is not read (a cache of the most entries is far below it).
constexpr qint64 kMaxCacheBytes = 8 * 1024 * 1024;
// Fields per line. The true peak, the last, came later: a line of one field fewer is read
// with the peak unknown.
constexpr int kFields = 9;

// Paths and tag texts may hold tabs and line breaks: each field is percent-encoded.
QByteArray encoded(const QString& text) { return QUrl::toPercentEncoding(text, "/ "); }
QString decoded(const QByteArray& field) { return QString::fromUtf8(QByteArray::fromPercentEncoding(field)); }

QByteArray number(const std::optional<double>& v) { return v ? QByteArray::number(*v, 'g', 10) : QByteArray(); }

// An empty field is "not detected"; anything else must be a finite number.
bool readNumber(const QByteArray& field, std::optional<double>& out)
{
    if (field.isEmpty())
        return true;
    bool ok = false;
    const double v = field.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

int compareOptional(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

}  // namespace

FileIdentity FileIdentity::of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {path, -1, 0};
    return {path, info.size(), info.lastModified().toMSecsSinceEpoch()};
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
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCacheBytes)
        return;
    const QList<QByteArray> lines = file.read(kMaxCacheBytes).split('\n');
    if (lines.isEmpty() || lines.front() != kHeader)
        return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).split('\t');
        if (f.size() != kFields && f.size() != kFields - 1)
            continue;
        Entry e;
        bool sizeOk = false, timeOk = false;
        e.size = f[1].toLongLong(&sizeOk);
        e.modifiedMs = f[2].toLongLong(&timeOk);
        const QString path = decoded(f[0]);
        if (!sizeOk || !timeOk || e.size < 0 || path.isEmpty() || !readNumber(f[3], e.figures.bpm)
            || !readNumber(f[5], e.figures.loudnessLufs)
            || (f.size() == kFields && !readNumber(f[8], e.figures.truePeakDbtp)))
            continue;
        if (!f[4].isEmpty()) {
            e.figures.key = analysis::parseKeyName(decoded(f[4]));
            if (!e.figures.key)
                continue;
        }
        e.figures.tagBpm = decoded(f[6]);
        e.figures.tagKey = decoded(f[7]);
        e.used = ++clock_;  // the file lists the most recently used last
        entries_.insert(path, e);
    }
    trim();
}

void AnalysisCache::trim()
{
    if (entries_.size() <= maxEntries_)
        return;
    std::vector<quint64> used;
    used.reserve(std::size_t(entries_.size()));
    for (const Entry& e : std::as_const(entries_))
        used.push_back(e.used);
    std::nth_element(used.begin(), used.end() - maxEntries_, used.end());
    const quint64 oldestKept = *(used.end() - maxEntries_);
    entries_.removeIf([oldestKept](const auto& it) { return it.value().used < oldestKept; });
    dirty_ = true;
}

std::optional<FileFigures> AnalysisCache::find(const FileIdentity& file)
{
    QMutexLocker lock(&mutex_);
    load();
    const auto it = entries_.find(file.path);
    if (it == entries_.end() || it->size != file.size || it->modifiedMs != file.modifiedMs)
        return std::nullopt;
    it->used = ++clock_;
    dirty_ = true;  // the order of use is kept too
    return it->figures;
}

void AnalysisCache::store(const FileIdentity& file, const FileFigures& figures)
{
    if (file.size < 0 || !figures.error.isEmpty())
        return;
    QMutexLocker lock(&mutex_);
    load();
    entries_.insert(file.path, {file.size, file.modifiedMs, figures, ++clock_});
    dirty_ = true;
    // Trimmed in steps, not at every store past the bound.
    if (entries_.size() > maxEntries_ + maxEntries_ / 8)
        trim();
}

bool AnalysisCache::save()
{
    QMutexLocker lock(&mutex_);
    if (!dirty_)
        return true;
    trim();
    std::vector<std::pair<quint64, QString>> order;
    order.reserve(std::size_t(entries_.size()));
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        order.emplace_back(it->used, it.key());
    std::sort(order.begin(), order.end());
    QByteArray out = QByteArray(kHeader) + '\n';
    for (const auto& [used, path] : order) {
        const Entry& e = entries_[path];
        const FileFigures& f = e.figures;
        out += encoded(path) + '\t' + QByteArray::number(e.size) + '\t' + QByteArray::number(e.modifiedMs) + '\t'
               + number(f.bpm) + '\t' + (f.key ? encoded(analysis::keyName(*f.key)) : QByteArray()) + '\t'
               + number(f.loudnessLufs) + '\t' + encoded(f.tagBpm) + '\t' + encoded(f.tagKey) + '\t'
               + number(f.truePeakDbtp) + '\n';
    }
    QDir().mkpath(QFileInfo(filePath_).path());
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return false;
    dirty_ = false;
    return true;
}

int AnalysisCache::size() const
{
    QMutexLocker lock(&mutex_);
    return int(entries_.size());
}

FileFigures analyseForList(const QString& path, AnalysisCache* cache, const AnalyzeFunction& analyze,
                           const std::atomic<bool>* cancel)
{
    const FileIdentity identity = FileIdentity::of(path);
    if (cache)
        if (auto known = cache->find(identity))
            return *known;
    FileFigures figures;
    tags::Tags own;
    if (tags::readTags(path, own).isEmpty()) {
        figures.tagBpm = own.bpm.trimmed();
        figures.tagKey = own.initialKey.trimmed();
    }
    const analysis::FileAnalysis a = analyze(path, cancel);
    figures.error = a.error;
    if (a.error.isEmpty()) {
        figures.bpm = a.bpm;
        figures.key = a.key;
        if (a.loudness) {
            figures.loudnessLufs = a.loudness->integratedLufs;
            if (std::isfinite(a.loudness->truePeakDbtp))
                figures.truePeakDbtp = a.loudness->truePeakDbtp;
        }
        if (cache)
            cache->store(identity, figures);
    }
    return figures;
}

QString BpmText(const FileFigures& f) { return f.bpm ? QString::number(*f.bpm, 'f', 1) : QString(); }

QString KeyText(const FileFigures& f) { return f.key ? analysis::keyName(*f.key) : QString(); }

QString LoudnessText(const FileFigures& f)
{
    if (!f.loudnessLufs)
        return {};
    QString text = QString::number(*f.loudnessLufs, 'f', 1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text.replace(QLatin1Char('-'), QChar(0x2212)) + QStringLiteral(" LUFS");
}

QString TempoKeyToolTip(const FileFigures& f)
{
    QStringList lines;
    if (!f.error.isEmpty())
        lines << QStringLiteral("Not analysed: %1").arg(f.error);
    if (!f.tagBpm.isEmpty())
        lines << QStringLiteral("The file's tag says %1 BPM").arg(f.tagBpm);
    if (!f.tagKey.isEmpty()) {
        const auto key = analysis::parseKeyName(f.tagKey);
        lines << QStringLiteral("The file's tag says %1").arg(key ? analysis::keyName(*key) : f.tagKey);
    }
    if (!lines.isEmpty() && f.error.isEmpty())
        lines << QStringLiteral("The detected figures are what a target tempo or key uses.");
    return lines.join(QLatin1Char('\n'));
}

int CompareBpm(const FileFigures& a, const FileFigures& b) { return compareOptional(a.bpm, b.bpm); }

int CompareKey(const FileFigures& a, const FileFigures& b)
{
    auto rank = [](const FileFigures& f) -> std::optional<double> {
        if (!f.key)
            return std::nullopt;
        return f.key->tonic * 2 + (f.key->minor ? 1 : 0);
    };
    return compareOptional(rank(a), rank(b));
}

int CompareLoudness(const FileFigures& a, const FileFigures& b)
{
    return compareOptional(a.loudnessLufs, b.loudnessLufs);
}
