#include "ImpresoraPuesto.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

QStringList ImpresorasInstaladas()
{
    return QPrinterInfo::availablePrinterNames();
}

bool ElegirImpresoraInstalada(QWidget* propietario, quint8& indice)
{
    const QStringList impresoras = ImpresorasInstaladas();
    QPrinter impresora;
    if (indice < impresoras.size())
        impresora.setPrinterName(impresoras.at(indice));
    QPrintDialog dialogo(&impresora, propietario);
    dialogo.setWindowTitle(QStringLiteral("Configurar impresión"));
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    const qsizetype lugar = impresoras.indexOf(impresora.printerName());
    if (lugar < 0 || lugar > 255)
        return false;
    indice = quint8(lugar);
    return true;
}
