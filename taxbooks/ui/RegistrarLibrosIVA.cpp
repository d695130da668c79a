#include "RegistrarLibrosIVA.h"

#include "Acciones.h"
#include "LibroIVAFormatos.h"
#include "LibroIVASeteo.h"
#include "PantallaImpuesto.h"

#include <QFileDialog>

void RegistrarLibrosIVA()
{
    // The agency files' save dialog: a text file, the overwrite question Qt asks.
    GanchosPantallaImpuesto::elegirArchivo = [](QWidget* padre, const QString& titulo, const QString& propuesto) {
        QFileDialog d(padre, titulo, propuesto, QStringLiteral("Archivos de texto (*.txt);;Todos los archivos (*)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("txt"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirLibroIVAABM"), [](const QVariant&) {
        AbrirLibroIVAABM();
        return true;
    });
    // The menu's mode: 0 purchases, 1 sales, 2 receipts.
    RegistroPantallas::Registrar(QStringLiteral("AbrirLibroIVASeteo"), [](const QVariant& modo) {
        const int m = modo.toInt();
        AbrirLibroIVASeteo(m == 1 ? LIvaVentas : m == 2 ? LIvaRecibos : LIvaCompras);
        return true;
    });
}
