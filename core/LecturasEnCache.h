#pragma once

// Answers of look-ups that stay the same while a document is made (the currency's rate, the time)
// or while a batch of documents is made (the points of sale, the own company's VAT condition, the
// VAT rates …), kept for that long by whoever makes them. Outside a scope every look-up reads.
// A scope holds only what nothing inside it writes: whoever opens one answers for that.

#include <QString>
#include <QVariant>
#include <functional>

enum class TAlcanceLectura {
    Documento, // kept by the innermost open scope
    Corrida, // kept by the outermost open scope
};

class TLecturasEnCache {
public:
    TLecturasEnCache();
    ~TLecturasEnCache();
    TLecturasEnCache(const TLecturasEnCache&) = delete;
    TLecturasEnCache& operator=(const TLecturasEnCache&) = delete;

    // Whether any scope is open.
    static bool Abierta();
};

// The answer kept under the key by the scope of that reach, or read now (and kept when a scope is
// open). A failed read (an invalid QVariant) is not kept.
QVariant LecturaRecordada(
    TAlcanceLectura alcance, const QString& clave, const std::function<QVariant()>& leer);
