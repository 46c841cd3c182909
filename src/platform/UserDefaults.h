#pragma once
// The application's persisted key-value store: one readable JSON file,
// $XDG_CONFIG_HOME/Tessaline/Tessaline.json. Flags, numbers and texts are plain JSON values; bytes
// are an object {"$bytes": base64}. A change is visible in memory at once and reaches the disk
// atomically shortly after, and at quit. Safe to use from any thread.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <optional>

class UserDefaults : public QObject
{
    Q_OBJECT
public:
    // Reads `folder`/Tessaline.json; the folder is made on the first write.
    explicit UserDefaults(const QString& folder, QObject* parent = nullptr);
    ~UserDefaults() override;

    // The application's store, in defaultFolder() unless a test installed another.
    static UserDefaults& standard();
    // Installs `defaults` (not owned) as the standard store; nullptr goes back to the real one.
    static void setStandard(UserDefaults* defaults);
    static QString defaultFolder();

    QString filePath() const { return m_path; }

    bool contains(const QString& key) const;
    // The stored JSON value, Undefined when absent.
    QJsonValue object(const QString& key) const;

    // Typed reads: none when the key is absent or holds another kind of value.
    std::optional<bool> boolValue(const QString& key) const;
    // Only whole numbers that fit; 12.5 is not an integer.
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> realValue(const QString& key) const;
    std::optional<QString> textValue(const QString& key) const;
    std::optional<QByteArray> bytesValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setReal(const QString& key, double value);
    void setText(const QString& key, const QString& value);
    void setBytes(const QString& key, const QByteArray& value);
    // Stores a raw JSON value as it is (tests write hand-made files this way).
    void setObject(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

    // Writes pending changes now. False when the file could not be written; the changes stay
    // pending and are tried again on the next write. Never true while the file found at the start
    // is one not to replace.
    bool flush();

private:
    void store(const QString& key, const QJsonValue& value);
    void scheduleWrite();
    void load();
    // At quit and when the store goes: the write on its way finishes, then the rest is written.
    void flushAndWait();

    QString m_folder;
    QString m_path;
    mutable QMutex m_mutex;
    QMutex m_writeMutex;
    QJsonObject m_values;
    bool m_dirty = false;
    // The file found at the start must not be replaced (it is not a regular file, or an unreadable
    // one could not be kept aside): changes stay in memory.
    bool m_keepFile = false;
    QTimer m_writeTimer;
    QThreadPool m_writer;
};
