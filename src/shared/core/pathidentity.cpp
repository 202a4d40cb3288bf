#include "shared/core/pathidentity.h"

#include "shared/core/pathbytes.h"
#include "shared/core/appstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace {

struct FileKey {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    bool canonicalKnown = false;
    QString canonical;
};

FileKey statKey(const QString& path)
{
    FileKey key;
    struct stat st {};
    const QByteArray name = pathToBytes(path);
    if (!name.isEmpty() && ::stat(name.constData(), &st) == 0) {
        key.exists = true;
        key.dev = st.st_dev;
        key.ino = st.st_ino;
    }
    return key;
}

}  // namespace

struct PathIdentityScope::Cache {
    QHash<QString, FileKey> keys;
};

namespace {

thread_local PathIdentityScope::Cache* activeCache = nullptr;

FileKey& cachedKey(PathIdentityScope::Cache& cache, const QString& path)
{
    auto it = cache.keys.find(path);
    if (it == cache.keys.end())
        it = cache.keys.insert(path, statKey(path));
    return it.value();
}

}  // namespace

PathIdentityScope::PathIdentityScope()
{
    if (!activeCache) {
        own = std::make_unique<Cache>();
        activeCache = own.get();
    }
}

PathIdentityScope::~PathIdentityScope()
{
    if (own)
        activeCache = nullptr;
}

QString CanonicalPathForm(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = canonicalPath(path);
    if (!canonical.isEmpty())
        return canonical;
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QFileInfo cleaned(absolute);
    const QString folder = canonicalPath(cleaned.absolutePath());
    if (!folder.isEmpty())
        return folder == QLatin1String("/") ? folder + cleaned.fileName() : folder + QLatin1Char('/') + cleaned.fileName();
    return absolute;
}

bool SameFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (PathIdentityScope::Cache* cache = activeCache) {
        cachedKey(*cache, a);
        FileKey& kb = cachedKey(*cache, b);
        FileKey& ka = cache->keys[a];  // present: no insertion, so kb stays valid
        if (ka.exists || kb.exists)
            return ka.exists && kb.exists && ka.dev == kb.dev && ka.ino == kb.ino;
        for (auto [key, path] : {std::pair{&ka, &a}, std::pair{&kb, &b}})
            if (!key->canonicalKnown) {
                key->canonical = CanonicalPathForm(*path);
                key->canonicalKnown = true;
            }
        return ka.canonical == kb.canonical;
    }
    const FileKey ka = statKey(a), kb = statKey(b);
    if (ka.exists || kb.exists)  // one exists and the other not: two different names
        return ka.exists && kb.exists && ka.dev == kb.dev && ka.ino == kb.ino;
    return CanonicalPathForm(a) == CanonicalPathForm(b);
}

PathIdentitySet::PathIdentitySet(const QStringList& paths)
{
    for (const QString& p : paths)
        add(p);
}

void PathIdentitySet::add(const QString& path)
{
    if (path.isEmpty())
        return;
    texts.insert(path);
    const FileKey key = statKey(path);
    if (key.exists)
        files.insert({quint64(key.dev), quint64(key.ino)});
    else
        absent.insert(CanonicalPathForm(path));
}

bool PathIdentitySet::contains(const QString& path) const
{
    if (path.isEmpty())
        return false;
    if (texts.contains(path))
        return true;
    const FileKey key = statKey(path);
    if (key.exists && files.contains({quint64(key.dev), quint64(key.ino)}))
        return true;
    return !absent.isEmpty() && absent.contains(CanonicalPathForm(path));
}

void PathIdentitySet::clear()
{
    texts.clear();
    files.clear();
    absent.clear();
}

namespace {

class PathIdentityIndex final : public SortedStringList::Index {
public:
    void add(const QString& s) override { set.add(s); }
    bool contains(const QString& s) const override { return set.contains(s); }
    void clear() override { set.clear(); }

private:
    PathIdentitySet set;
};

}  // namespace

void InstallPathIdentity(SortedStringList& list)
{
    list.setSameTest(&SameFile);
    list.setIndex([] { return std::make_unique<PathIdentityIndex>(); });
}
