// A drag source for the end-to-end suite: another process that offers the files named
// on its command line as text/uri-list, like a file manager does. Its window, titled
// "Zephra drag source", starts the drag when pressed; it quits when the drag is over.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

class Source : public QLabel {
public:
    explicit Source(const QStringList& files) : QLabel(QStringLiteral("drag me")), m_files(files)
    {
        setWindowTitle(QStringLiteral("Zephra drag source"));
        setAlignment(Qt::AlignCenter);
        resize(200, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : m_files)
            urls << QUrl::fromLocalFile(f);
        mime->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        qInfo("drop %s", done == Qt::CopyAction ? "accepted" : "refused");
    }

private:
    QStringList m_files;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Source source(app.arguments().mid(1));
    source.move(20, 20);
    source.show();
    return app.exec();
}
