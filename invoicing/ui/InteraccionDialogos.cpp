#include "InteraccionDialogos.h"

#include "FloatDlg.h"
#include "Linea.h"

#include <QDialog>

bool TInteraccionDialogos::pedirNumero(const QString& titulo, int decimales, double& valor)
{
    return AbrirFloatDlg(titulo, false, decimales, valor) == QDialog::Accepted;
}

bool TInteraccionDialogos::pedirTexto(const QString& titulo, int largo, QString& texto)
{
    return AbrirLineaConLargo(titulo, texto, largo, false) == QDialog::Accepted;
}
