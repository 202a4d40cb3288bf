#include "shared/core/appstate.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

bool sameIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// One collator per thread, rebuilt when the default locale changes.
QCollator& collator()
{
    thread_local QCollator c;
    thread_local QString localeName;
    const QLocale locale;
    if (localeName != locale.name() || localeName.isEmpty()) {
        c = QCollator(locale);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        localeName = locale.name();
    }
    return c;
}

}  // namespace

SortedStringList::SortedStringList() : same_(sameIgnoringCase) {}

SortedStringList::SortedStringList(const SortedStringList& other) : items_(other.items_), same_(other.same_)
{
    setIndex(other.makeIndex_);
}

SortedStringList& SortedStringList::operator=(const SortedStringList& other)
{
    if (this != &other) {
        items_ = other.items_;
        same_ = other.same_;
        setIndex(other.makeIndex_);
    }
    return *this;
}

SortedStringList::~SortedStringList() = default;

void SortedStringList::setSameTest(SameTest same)
{
    same_ = same ? std::move(same) : SameTest(sameIgnoringCase);
    makeIndex_ = nullptr;
    index_.reset();
}

void SortedStringList::setIndex(std::function<std::unique_ptr<Index>()> makeIndex)
{
    makeIndex_ = std::move(makeIndex);
    index_ = makeIndex_ ? makeIndex_() : nullptr;
    if (index_)
        for (const QString& s : items_)
            index_->add(s);
}

int SortedStringList::compare(const QString& a, const QString& b)
{
    const int c = collator().compare(a, b);
    if (c != 0) return c < 0 ? -1 : 1;
    const int exact = QString::compare(a, b, Qt::CaseSensitive);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

bool SortedStringList::add(const QString& s)
{
    if (contains(s)) return false;
    const auto pos = std::upper_bound(items_.begin(), items_.end(), s,
                                      [](const QString& a, const QString& b) { return compare(a, b) < 0; });
    items_.insert(pos, s);
    if (index_)
        index_->add(s);
    return true;
}

bool SortedStringList::contains(const QString& s) const
{
    if (index_)
        return index_->contains(s);
    // The "same" test need not agree with the sort order (file identity, for one), so
    // every entry is asked.
    return std::any_of(items_.begin(), items_.end(), [&](const QString& e) { return same_(e, s); });
}

void SortedStringList::clear()
{
    items_.clear();
    if (index_)
        index_->clear();
}

