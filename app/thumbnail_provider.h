#pragma once
// Thumbnails of image files, made by a few background threads from reduced decodes and
// handed over on the GUI thread as they come. Kept by path while the list lives.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>

namespace zembrask::app {

class TThumbnailProvider : public QObject {
    Q_OBJECT
public:
    // Thumbnails fit `side` x `side` pixels.
    explicit TThumbnailProvider(int side, QObject* parent = nullptr);
    ~TThumbnailProvider() override;

    int Side() const { return side_; }
    // Queues a thumbnail of `file` unless one is made, on its way, or known to fail.
    void Request(const QString& file);
    // The finished thumbnail; a null image while it is on its way or when the file failed.
    QImage Cached(const QString& file) const { return cache_.value(file); }
    bool Failed(const QString& file) const { return failed_.contains(file); }
    // Stops work on `file` that has not started and drops what is kept of it.
    void Forget(const QString& file);
    void ForgetAll();
    int Pending() const { return static_cast<int>(pending_.size()); }

signals:
    // A thumbnail of `file` arrived, or it cannot be made (Failed says which).
    void Ready(const QString& file);

private:
    using TToken = std::shared_ptr<std::atomic_bool>; // set: the request was withdrawn
    void Deliver(const QString& file, const TToken& token, const QImage& image);

    int side_;
    QThreadPool pool_;
    QHash<QString, QImage> cache_;
    QSet<QString> failed_;
    QHash<QString, TToken> pending_;
};

} // namespace zembrask::app
