#pragma once
// The user-and-password question.

#include <QString>

// The caption is the title, also an empty one. Without conUsuario only the password is asked.
// Whatever the answer, the typed user and password are written back, each cut to its capacity; the
// boxes take as many characters as their capacities (at most 60, the users' columns).
// Returns the modal result.
// With cualquierCaracter both boxes take any printable character as typed (a mail server's login
// and password), up to 100 each; otherwise the user is letters, digits, "." and "@" in lower case
// and the password letters and digits.
int AbrirQmkPsw(const QString& titulo, bool conUsuario, QString& usuario, QString& clave,
    int capacidadUsuario = 60, int capacidadClave = 40, bool cualquierCaracter = false);
