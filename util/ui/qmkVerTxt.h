#pragma once
// The full-screen text viewer: the user may search, edit and save the text.

#include <QString>

// Shows the text with the title as caption; when the window closes, whatever was pressed, the
// text as the user left it is written back.
void AbrirQmkVerTxt(const QString& titulo, QString& texto);
