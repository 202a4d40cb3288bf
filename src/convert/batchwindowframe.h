// The frame the batch's two small windows (the overwrite prompt TForm2 and the progress
// window TForm3) share: above the main window, a title bar with a close button only, the
// product's title, an 8-point font for their fixed pixel layout, and a fixed size.
#pragma once

#include <QFont>
#include <QWidget>

// Window hints of both windows, on top of their kind (Qt::Tool, Qt::Dialog).
inline constexpr Qt::WindowFlags kBatchWindowHints = Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

inline void frameBatchWindow(QWidget* window, const QString& objectName, QSize size)
{
    window->setObjectName(objectName);
    window->setWindowTitle(QStringLiteral("Norvale Audio Converter"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    window->setFont(f);
    window->setFixedSize(size);
}
