#pragma once
// The installation's INI file, read the way the program has always read it: sections and keys
// compared without regard to letter case, blanks around keys and values ignored, ";" comment lines,
// and a value taken as the whole text after the first "=" (commas included). The file is
// Windows-1252 with CR LF; LF alone is accepted too. QSettings' INI format is not used because it
// splits values at commas and compares keys with their case.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class TIniArchivo {
public:
    // Reads the file; no path, a missing or an unreadable file reads as an empty one.
    static TIniArchivo leer(const QString& ruta);
    static TIniArchivo desdeTexto(const QString& texto);

    bool existeSeccion(const QString& seccion) const;
    // The value as written, trimmed; hallado (when given) tells a missing key from an empty value.
    QString valor(const QString& seccion, const QString& clave, bool* hallado = nullptr) const;

private:
    struct Seccion {
        QString nombre;
        QList<std::pair<QString, QString>> claves;
    };
    const Seccion* buscarSeccion(const QString& seccion) const;

    QList<Seccion> m_secciones;
};

// Writes the lines, each ended by CR LF, in Windows-1252, replacing the file. With privado set the
// file is readable by its owner only. Throws ErrorArchivo (Txt.h).
void EscribirLineasIni(const QString& ruta, const QStringList& lineas, bool privado);
// How many times the program has written an INI file: what was kept of a read counts only while
// this stays the same.
int EscriturasIni();
