/*
 * Implements the Dialogs interface with Qt's modal boxes and choosers, each call blocking until
 * the user closes the dialog. Callers reach the single stateless object through qtDialogs().
 * Filters are translated to Qt's syntax on the way in, and in message, text and confirm boxes an
 * empty caption becomes the application title.
 */
#include "shared/widgets/qtdialogs.h"

#include "shared/widgets/detailsbox.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>

namespace {

// "Description|*.a;*.b" (one or more pairs) becomes Qt's "Description (*.a *.b)";
// a filter already in Qt's form passes unchanged.
QString qtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes description and patterns two at a time: "Audio|*.wav;*.mp3|All|*" gives "Audio (*.wav
    // *.mp3);;All (*)". A last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Passing both texts to one arg() call keeps a "%1" or "%2" inside the description from
        // being replaced in its turn.
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

class QtDialogs final : public Dialogs {
public:
    void message(QWidget* owner, const QString& caption, const QString& text, Icon icon) override
    {
        // Empty details select the plain message box in the overload below.
        message(owner, caption, text, QString(), icon);
    }

    void message(QWidget* owner, const QString& caption, const QString& text, const QString& details,
                 Icon icon) override
    {
        QMessageBox::Icon qicon = QMessageBox::NoIcon;
        switch (icon) {
        case Icon::None: qicon = QMessageBox::NoIcon; break;
        case Icon::Information: qicon = QMessageBox::Information; break;
        case Icon::Warning: qicon = QMessageBox::Warning; break;
        case Icon::Critical: qicon = QMessageBox::Critical; break;
        }
        const QString title = caption.isEmpty() ? applicationTitle() : caption;
        if (details.isEmpty()) {
            QMessageBox box(qicon, title, text, QMessageBox::Ok, owner);
            box.exec();
            return;
        }
        DetailsBox box(qicon, title, text, details, owner);
        box.exec();
    }

    QStringList openFiles(QWidget* owner, const QString& filter) override
    {
        // Cancelling gives an empty list.
        return QFileDialog::getOpenFileNames(owner, QString(), QString(), qtFilter(filter));
    }

    QString chooseFolder(QWidget* owner, const QString& title) override
    {
        return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
    }

    std::optional<QString> askText(QWidget* owner, const QString& caption, const QString& label,
                                   const QString& initial) override
    {
        // Tells a cancelled dialog from an accepted empty text: the first returns nullopt, the
        // second an empty string.
        bool ok = false;
        const QString text = QInputDialog::getText(owner, caption.isEmpty() ? applicationTitle() : caption, label,
                                                   QLineEdit::Normal, initial, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    bool confirm(QWidget* owner, const QString& caption, const QString& text, const QString& accept) override
    {
        QMessageBox box(QMessageBox::Question, caption.isEmpty() ? applicationTitle() : caption, text,
                        QMessageBox::Cancel, owner);
        QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
        // Enter pressed straight away cancels, so accepting takes a deliberate choice.
        box.setDefaultButton(QMessageBox::Cancel);
        box.exec();
        // Compares with the added button itself, so Cancel, Escape or closing the window all count
        // as no.
        return box.clickedButton() == yes;
    }
};

}  // namespace

Dialogs& qtDialogs()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // but must not delete it.
    static QtDialogs dialogs;
    return dialogs;
}
