// The about box TForm4: product name, version, credits and the branding's web address over
// the branding's picture. Frameless, 333 x 333, centred on the main window when shown.
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;
class QFrame;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    // Opens a web address; true when it could.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // mainWindow: the window the box is centred on and owned by. The branding in force is
    // applied at once (FormCreate).
    TForm4(int EditionFlag, QWidget* mainWindow);

    // Replaces the desktop's default browser (tests).
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

    // Centres the box on the main window and shows it modally.
    int ShowModal();

    void FormCreate();
    // "Close".
    void BitBtn1Click();
    // The web label: opens the branding's product page, then closes the box in any case.
    void Label2Click();

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;  // product name
    QLabel* Label3 = nullptr;  // version
    QLabel* Label2 = nullptr;  // web address
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LicenseLabel = nullptr;  // the program's licence, above the credits
    QLabel* LanguageLabel = nullptr;  // the language in force, above the licence
    QLabel* Image2 = nullptr;  // hidden; holds the alternate branding's picture
    QPushButton* BitBtn1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int editionFlag_;
    UrlOpener urlOpener_;
};
