/*
 * Takes the export of the chosen entries from start to finish: codes, selection, records built in
 * memory, target file, and the append as the last step. A step that fails or is cancelled returns
 * at once, so nothing reaches the append until every earlier answer is in. The user picks the
 * headers file, and the path of the details file follows from it.
 */
#include "ContabExportacionAsientos.h"

#include "ContabAsientosMuestra.h"
#include "ContabExportacion.h"
#include "DlgComun.h"
#include "qmkMensajes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace {

QString elegirArchivo(const QString& propuesto)
{
    // The guarded pointer turns null if the owner window destroys the dialog while exec runs its
    // own event loop; deleting a null pointer is then harmless.
    QPointer<QFileDialog> d = new QFileDialog(PropietarioDialogo());
    d->setObjectName(QStringLiteral("SaveDlgFileExporta"));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setDefaultSuffix(QStringLiteral("txt"));
    // The chosen file is appended to, never replaced.
    d->setOption(QFileDialog::DontConfirmOverwrite);
    d->selectFile(propuesto);
    QString archivo;
    if (d->exec() == QDialog::Accepted && d && !d->selectedFiles().isEmpty())
        archivo = d->selectedFiles().constFirst();
    delete d.data();
    return archivo;
}

} // namespace

void ExportarAsientosBejerman()
{
    // Without both codes the records would carry blanks the outside program cannot place.
    const TCodigosExportacion codigos = CodigosExportacionAsientos();
    if (!codigos.completos()) {
        MsjInfo(MsjFaltanCodigosExportacion());
        return;
    }
    QString ids;
    if (SeleccionarAsientos(QStringLiteral("Exportacion de Asientos al Sistema Bejerman"), ids) != mrOk
        || ids.isEmpty())
        return;
    QByteArray cabeceras, detalles;
    if (!ArmarExportacionAsientos(ids, codigos, cabeceras, detalles))
        return;
    const QString archivo = elegirArchivo(NombreArchivoCabecerasExportacion(codigos.empresa));
    if (archivo.isEmpty())
        return;
    // Only the folder of the chosen path counts here: the details file keeps its proposed name
    // even if the user renamed the headers file.
    const QString detalle
        = QFileInfo(archivo).dir().filePath(NombreArchivoDetallesExportacion(codigos.empresa));
    QString error;
    if (!AgregarExportacionAsientos(archivo, detalle, cabeceras, detalles, error)) {
        MsjError(error + QStringLiteral("\nNo se modificó ningún archivo."));
        return;
    }
    MsjInfo(QStringLiteral("Archivo de Exportación generado con exíto."));
}
