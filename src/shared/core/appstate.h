// State shared by the subsystems of the main window. Everything here lives on the
// user-interface thread; the main window owns the one instance.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A string list kept sorted by the locale's case-insensitive collation (ties broken by an
// exact comparison, so the order is total), which drops an added string that is the same
// as one already present. "The same" defaults to equal ignoring letter case; path lists
// replace it with a test of file identity (setSameTest).
class SortedStringList {
public:
    using SameTest = std::function<bool(const QString&, const QString&)>;

    // A membership index that answers "is an entry the same as s" without asking every
    // entry (path lists: a file-identity index).
    class Index {
    public:
        virtual ~Index() = default;
        virtual void add(const QString& s) = 0;
        virtual bool contains(const QString& s) const = 0;
        virtual void clear() = 0;
    };

    SortedStringList();
    SortedStringList(const SortedStringList& other);
    SortedStringList& operator=(const SortedStringList& other);
    ~SortedStringList();
    void setSameTest(SameTest same);
    // Replaces the same test by an index (built from the current entries); linear time for
    // a whole batch of adds instead of quadratic.
    void setIndex(std::function<std::unique_ptr<Index>()> makeIndex);

    // Adds s in sorted place unless an entry is the same as s; returns whether it was added.
    bool add(const QString& s);
    bool contains(const QString& s) const;
    void clear();
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    const QString& at(int i) const { return items_.at(i); }
    const QStringList& items() const { return items_; }

    // Locale collation ignoring case, then exact: the list's order.
    static int compare(const QString& a, const QString& b);

private:
    QStringList items_;
    SameTest same_;
    std::function<std::unique_ptr<Index>()> makeIndex_;
    std::unique_ptr<Index> index_;
};

struct AppState {
    int EditionFlag = 0;           // 0 primary branding, 1 alternate
    QString SettingsFolder;        // ends with "/"

    SortedStringList KnownPaths;
    SortedStringList QueuedPaths;
    SortedStringList SettingsLines;

    QString OpenedFilePath;        // test page
};
