#include "qmkImpFiscalesDlg.h"

#include "FechaDesdeHasta.h"
#include "qmkImpFiscales.h"

#include <QApplication>
#include <QFileDialog>

void ExportarReportesRG3651(quint16 idPtoVta)
{
    QDate desde;
    QDate hasta;
    if (AbrirFechaDesdeHasta(QStringLiteral("Periodo"), desde, hasta) != QDialog::Accepted)
        return;
    if (!AbreDatosFiscalesPtoVta(idPtoVta))
        return;
    QFileDialog dlg(QApplication::activeWindow());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("zip"));
    dlg.setNameFilter(QStringLiteral("Archivos zip (*.zip)"));
    dlg.selectFile(NombreArchivoRG3651(desde, hasta));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    GenerarReportesRG3651(idPtoVta, desde, hasta, dlg.selectedFiles().constFirst());
}
