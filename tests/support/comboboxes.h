// Combo boxes as the tests use them: what the user does when picking an item, and the
// items a list offers.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <QTest>

// Picks the item with that text (change and close-up); a test failure when it is not listed.
inline void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The texts of every item, in list order.
inline QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
