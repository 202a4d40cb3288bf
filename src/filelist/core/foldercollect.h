// The audio files below a folder, for "Add folder..." and --recursive: in name order, each
// folder's entries in turn (a subfolder's files where its name sorts), hidden files and
// folders left out, every folder entered once (a link back up, or two links to one folder,
// cannot make it loop or repeat). No widgets; runs on any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct FolderScan {
    QStringList files;       // absolute paths of the supported files, in order
    bool cancelled = false;  // stop was set before the walk ended (files holds those so far)
};

// The supported audio files in folder; with recursive, in its subfolders as well. stop, when
// given, is read between entries; found, when given, is told the count so far now and then
// (every 256 files) from the calling thread.
FolderScan collectAudioFiles(const QString& folder, bool recursive, const std::atomic<bool>* stop = nullptr,
                             const std::function<void(int)>& found = {});
