#pragma once
// The test-time certificate authority: a CA made for the run, a server certificate it signs for the
// loopback address, and client certificates (with their keys) for the tests that sign with one.
// Everything lives in a temporary folder removed with the object.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class NvAutoridadPrueba {
public:
    // Creates the authority and the loopback server certificate; false (see error()) on failure.
    bool crear();
    QString error() const { return m_error; }
    QString carpeta() const { return m_dir.path(); }
    QString archivoCA() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString archivoCertServidor() const { return m_dir.filePath(QStringLiteral("srv.pem")); }
    QString archivoClaveServidor() const { return m_dir.filePath(QStringLiteral("srv.key")); }
    // A client certificate signed by the authority: nombre.pem and nombre.key in the folder.
    bool crearCliente(const QString& nombre, const QString& sujeto);
    // A file of the folder, read whole.
    QByteArray leer(const QString& nombre) const;

    // Runs openssl in the folder.
    bool openssl(const QStringList& argumentos);

private:
    QTemporaryDir m_dir;
    QString m_error;
};
