/*
 * Walks a folder depth first and gathers the supported files into one result. A single Walk
 * carries the options, the folders already entered and the result through the recursion, so a
 * cancel noticed deep down also ends the outer loops.
 */
#include "filelist/core/foldercollect.h"

#include "filelist/core/filelistlogic.h"

#include "shared/core/pathbytes.h"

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
        // Once set, cancelled stays set, so the enclosing folders stop at their next entry even if
        // the flag is cleared meanwhile.
        if (stop && stop->load(std::memory_order_relaxed))
            scan.cancelled = true;
        return scan.cancelled;
    }

    void folder(const QString& path)
    {
        const QString canonical = canonicalPath(path);
        if (canonical.isEmpty() || entered.contains(canonical))
            return;
        entered.insert(canonical);
        // Listed by the names' bytes (a name need not be UTF-8); hidden entries stay out.
        for (const FolderEntry& entry : folderEntries(path, false)) {
            if (stopped())
                return;
            if (entry.isDir) {
                if (recursive)
                    folder(entry.path);
            } else if (entry.isFile && IsSupportedExtension(entry.name)) {
                scan.files << entry.path;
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
    // The closing count is sent even for no files or a cancelled walk; after exactly 256 files,
    // 256 is reported twice.
    if (found)
        found(int(walk.scan.files.size()));
    return std::move(walk.scan);
}
