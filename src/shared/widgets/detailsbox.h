// A message box with folded details that never outgrows its screen: the text scrolls when
// it is taller than the room left, the details scroll in their own area, and both can be
// copied with one button.
#pragma once

#include <QDialog>
#include <QMessageBox>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

class DetailsBox : public QDialog {
    Q_OBJECT
public:
    DetailsBox(QMessageBox::Icon icon, const QString& caption, const QString& text, const QString& details,
               QWidget* owner);

    QPlainTextEdit* detailsView() const { return detailsView_; }
    QAbstractButton* detailsButton() const { return detailsButton_; }
    QAbstractButton* copyButton() const { return copyButton_; }
    QAbstractButton* okButton() const { return okButton_; }
    // The room the box may take: its screen's available area less the window frame's share.
    QSize room() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showDetails(bool shown);
    void fitToScreen();

    QLabel* textLabel_ = nullptr;
    QScrollArea* textArea_ = nullptr;
    QPlainTextEdit* detailsView_ = nullptr;
    QAbstractButton* detailsButton_ = nullptr;
    QAbstractButton* copyButton_ = nullptr;
    QAbstractButton* okButton_ = nullptr;
    QString all_;
};
