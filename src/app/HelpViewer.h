#pragma once

#include <QWidget>

class QKeyEvent;
class QTextBrowser;

// The help window: the HTML topics in the help folder beside the program, one page per
// help context number, with index.html as the contents page.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit HelpViewer(const QString& programFolder, QWidget* parent = nullptr);

    static QString HelpFolder(const QString& programFolder);
    // The page of the context number; the contents page for 0 or a number without a page.
    static QString TopicFile(const QString& programFolder, int helpContext);

    void ShowTopic(int helpContext);
    QString CurrentFile() const { return m_current; }
    QTextBrowser* Browser() const { return m_browser; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_programFolder;
    QString m_current;
    QTextBrowser* m_browser = nullptr;
};
