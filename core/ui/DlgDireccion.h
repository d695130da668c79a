#pragma once
// The address dialog: street, number, province, locality and country from the shared lists of the
// server (zttables). It opens on Capital Federal and Argentina.

#include <QString>

// Returns the modal result; the five texts are written only on OK. The title is "Ingrese Dirección"
// when the one given is empty.
int AbrirDlgDireccion(const QString& titulo, QString& calle, QString& numero, QString& pais, QString& localidad,
    QString& provincia);
