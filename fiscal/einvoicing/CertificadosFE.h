#pragma once
// The certificates of the points of sale (table CrtsWSAFIP) and the state every call to the agency
// reads: certificate and key, held in memory only, and the test switch. The private key is stored
// encrypted with AES-256-GCM under a key derived from the installation key (ClaveCifrado); rows
// stored in plain text before are still read.

#include <QByteArray>
#include <QString>

// What the certificate check leaves for the calls of one task.
struct EstadoCertificadoFE {
    bool test = false; // homologation services
    QByteArray certificado; // PEM
    QByteArray clave; // PEM, never written to a file
    QString origen; // where the certificate came from, for messages
    void limpiar();
};
EstadoCertificadoFE& CertificadoFEActual();

// The stored form of a private key: "NVGCM1:" and Base64 of salt, nonce, tag and cipher text.
QByteArray CifrarClaveFE(const QByteArray& plano, const QString& claveInstalacion);
// The key as it was given; a row without the mark is plain text and comes back as it is. False when
// the stored form does not open with this installation key.
bool DescifrarClaveFE(const QByteArray& guardado, const QString& claveInstalacion, QByteArray& plano);

// The point of sale's newest active certificate and its key, into memory. False without a row.
bool GrabarCertificadoFE(int idPtoVta, QByteArray& crt, QByteArray& key);
// Stores the certificate file and its key (same path, extension ".Key") for the point of sale.
bool CargarCertificadoFE(int idPtoVta, const QString& crtFile);
// Sets the test switch of the point of sale and loads its certificate (or the installation's
// default one, CrtDefault) into CertificadoFEActual(); false with a message when none is usable.
bool ChequearCertificadoFE(int idPtoVta);
