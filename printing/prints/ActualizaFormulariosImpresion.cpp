#include "ActualizaFormulariosImpresion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "RegistroEntidad.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkString.h"

#include <QDir>
#include <QStringList>

namespace {

// Both steps everywhere: letters, labels and special forms load only from the general folder, and
// a form left at the middle version could not be printed from there.
void convertirCarpeta(const QString& carpeta)
{
    if (carpeta.isEmpty())
        return;
    QStringList archivos;
    ListaArchivosStrings(carpeta, QStringLiteral("*.frm"), archivos);
    const QString base = IncluirBarra(carpeta);
    for (const QString& archivo : archivos) {
        ConvierteFormularioV1(base + archivo);
        ConvierteFormularioV2(base + archivo);
    }
}

} // namespace

void ActualizaFormulariosImpresion()
{
    convertirCarpeta(RegGetDefaultFormsPath());

    ConsultaSQL q(QStringLiteral("ActualizaFormulariosImpresion"), QStringLiteral("MyQPtosVta"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Id_PtoVta, NroPtoVta"),
            QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE (Id_Entidad = ") + SqlInt64(GetIdEntidadActiva())
                + QStringLiteral(")AND NOT(Estado = 22);") }))
        return;
    while (q.siguiente())
        convertirCarpeta(RegGetFormsPath(q.valor(0).toInt()));
}
