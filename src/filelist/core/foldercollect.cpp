#include "filelist/core/foldercollect.h"

#include "filelist/core/filelistlogic.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

struct Walk {
    bool recursive;
    const std::atomic<bool>* stop;
    const std::function<void(int)>& found;
    QSet<QString> entered;  // canonical paths of the folders walked
    FolderScan scan;

    bool stopped()
    {
        if (stop && stop->load(std::memory_order_relaxed))
            scan.cancelled = true;
        return scan.cancelled;
    }

    void folder(const QString& path)
    {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || entered.contains(canonical))
            return;
        entered.insert(canonical);
        // Without QDir::Hidden: hidden files and folders stay out.
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            if (stopped())
                return;
            if (entry.isDir()) {
                if (recursive)
                    folder(entry.absoluteFilePath());
            } else if (entry.isFile() && IsSupportedExtension(entry.fileName())) {
                scan.files << entry.absoluteFilePath();
                if (found && scan.files.size() % 256 == 0)
                    found(int(scan.files.size()));
            }
        }
    }
};

}  // namespace

FolderScan collectAudioFiles(const QString& folder, bool recursive, const std::atomic<bool>* stop,
                             const std::function<void(int)>& found)
{
    Walk walk{recursive, stop, found, {}, {}};
    walk.folder(folder);
    if (found)
        found(int(walk.scan.files.size()));
    return std::move(walk.scan);
}
