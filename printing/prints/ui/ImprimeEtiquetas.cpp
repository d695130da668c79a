#include "ImprimeEtiquetas.h"

#include "ComprobantesImpGral.h"
#include "EtiquetasImpresion.h"
#include "ImpresionesVarias.h"
#include "ImprimeComprobante.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

namespace {

void imprimirHoja(const QString& titulo, quint8 copias)
{
    TLlamadaImprimeFormulario l;
    l.titulo = titulo;
    l.archivoFrm = ArchivoFormularioCargado;
    l.previsualizar = false;
    l.multiHoja = false;
    l.copias = copias;
    l.impresora = ZtWinReg ? ZtWinReg->WRegGetPrinterIndex(1) : 0;
    RenderizarComprobante(l);
}

void terminar()
{
    FormularioCargado = false;
    ArchivoFormularioCargado.clear();
}

} // namespace

void ImprimeEtiquetasEmpresas(const QString& titulo, const QString& idsEmpresas)
{
    const std::optional<QString> lista = ListaIdsEnterosOAviso(idsEmpresas);
    if (!lista || lista->isEmpty())
        return;
    LimpiaValoresFormulario();
    const QList<QSqlRecord> empresas = LeerEmpresasEtiquetas(*lista);
    // A sheet without label positions would never take a company.
    const int porHoja = EncabezadoFormulario().renglonesPorHoja;
    if (porHoja > 0) {
        int pagina = 1;
        for (qsizetype siguiente = 0; siguiente < empresas.size(); ++pagina) {
            for (int p = 1; p <= porHoja && siguiente < empresas.size(); ++p)
                LlenaEtiquetaEmpresa(empresas.at(siguiente++), p);
            imprimirHoja(titulo + QStringLiteral("_Pag") + QString::number(pagina), 1);
            LimpiaValoresFormulario();
        }
    }
    terminar();
}

void ImprimeEtiquetasArticulos(const QString& titulo, const QString& tabla, const QString& idsArticulos)
{
    if (idsArticulos.trimmed().isEmpty())
        return;
    if (TablaEtiquetasArticulos(tabla).isEmpty()) {
        MsjError(QStringLiteral("Imposible imprimir, tabla de artículos no permitida : \"") + tabla + u'"');
        return;
    }
    const std::optional<QString> lista = ListaIdsEnterosOAviso(idsArticulos);
    if (!lista || lista->isEmpty())
        return;
    LimpiaValoresFormulario();
    const int porHoja = EncabezadoFormulario().renglonesPorHoja;
    for (const QSqlRecord& a : LeerArticulosEtiquetas(tabla, *lista)) {
        LlenaEtiquetasArticulo(a, porHoja);
        for (const quint8 copias : TandasDeCopias(ParteEntera(a.value(QStringLiteral("Cantidad")).toDouble())))
            imprimirHoja(titulo + QStringLiteral("_Pag1"), copias);
        LimpiaValoresFormulario();
    }
    terminar();
}
