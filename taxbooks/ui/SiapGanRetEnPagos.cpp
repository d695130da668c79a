#include "SiapGanRetEnPagos.h"

#include "ComprobantesABM.h"
#include "Cp1252.h"
#include "DlgComun.h"
#include "DlgPeriodo.h"
#include "DtMod.h"
#include "PantallaImpuesto.h"
#include "SicoreRetPagos.h"
#include "Txt.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

// What the file's check left for the writing: the records and the listing, and the name the user
// chose (the listing goes beside it, with ".CSV").
struct TArchivosRetPagos {
    QString elegido;
    QStringList lineas;
    QByteArray listado;
};

// The screen's save dialog, noting the name chosen; the Impuestos dialog is back when it closes.
class GuardaEleccion {
public:
    explicit GuardaEleccion(std::shared_ptr<TArchivosRetPagos> estado)
        : m_previo(GanchosPantallaImpuesto::elegirArchivo)
    {
        auto previo = m_previo;
        GanchosPantallaImpuesto::elegirArchivo
            = [estado, previo](QWidget* padre, const QString& titulo, const QString& propuesto) {
                  estado->elegido = previo ? previo(padre, titulo, propuesto) : QString();
                  return estado->elegido;
              };
    }
    ~GuardaEleccion() { GanchosPantallaImpuesto::elegirArchivo = m_previo; }
    GuardaEleccion(const GuardaEleccion&) = delete;
    GuardaEleccion& operator=(const GuardaEleccion&) = delete;

private:
    std::function<QString(QWidget*, const QString&, const QString&)> m_previo;
};

} // namespace

void AbrirSiapGanRetEnPagosPeriodo(const QString& periodo, const QDate& desde, const QDate& hasta)
{
    auto estado = std::make_shared<TArchivosRetPagos>();
    const GuardaEleccion guarda(estado);
    TPantallaImpuesto p;
    p.titulo = QStringLiteral("Ganancias - Retenciones en Pagos - Período : ") + periodo;
    p.objeto = QStringLiteral("frmSiapGanRetEnPagos");
    p.periodo = TPeriodoImpuesto::Periodo;
    p.sql = [](const QDate& d, const QDate& h) { return SqlRetencionesPagos(d, h); };
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Número"), QStringLiteral("NroComprobanteLegal"), 80 },
        { QStringLiteral("Ord.Pago"), QStringLiteral("NroOrdenPago"), 100 },
        { QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), 45 },
        { QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 150 },
        { QStringLiteral("C.U.I.T."), QStringLiteral("NroCUIT"), 70 },
        { QStringLiteral("Importe"), QStringLiteral("Total"), 60, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true } };
    p.columnaTotal = QStringLiteral("Total");
    p.nombreArchivo = [periodo](const QDate&, const QDate&) { return NombreArchivoRetPagos(periodo); };
    // Both files are built before either is written: a record that fails writes neither.
    p.verificar = [estado](QSqlQuery& filas, QWidget*) {
        TArchivoFijo txt;
        estado->lineas.clear();
        if (!ArmarArchivosRetPagos(filas, txt, estado->listado))
            return false;
        for (const QByteArray& l : txt.bytes().split('\n'))
            if (!l.isEmpty())
                estado->lineas << DesdeCp1252(l.chopped(1));
        return true;
    };
    p.lineas = [estado](QSqlQuery&) {
        EscribirArchivoBytes(
            CambiarExtension(estado->elegido, QStringLiteral(".CSV")), estado->listado, true);
        return estado->lineas;
    };
    p.dobleClic = [](QSqlQuery& filas, QWidget*) {
        AbrirComprobantesABM(filas.record().value(QStringLiteral("Id_Comprobante")).toInt());
    };
    AbrirPantallaImpuestoPeriodo(p, desde, hasta);
}

void AbrirSiapGanRetEnPagos()
{
    const QDate hoy = GetFechaHoraServidor().date();
    QDate desde = PrimerDiaDelMes(hoy);
    QDate hasta = UltimoDiaDelMes(hoy);
    QString periodo;
    if (AbrirDlgPeriodo(QStringLiteral("Selecione Periodo de la exportación"), periodo, desde, hasta) != mrOk)
        return;
    AbrirSiapGanRetEnPagosPeriodo(periodo, desde, hasta);
}
