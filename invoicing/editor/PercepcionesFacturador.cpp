// The perceptions a sales document carries: the own company's agent registrations decide, one by
// one, whether they apply to the customer and at which rate, and become the draft's other-tax rows.

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "LecturasEnCache.h"
#include "SentenciasFacturador.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkRConj.h"
#include "qmkString.h"

namespace {

constexpr int kCondIVAConsumidorFinal = 1;
// Any customer with a valid tax id.
constexpr int kCondIVAConCUIT = 127;
constexpr int kTributoIIBB = 2;
constexpr int kTributoIVA = 3;
constexpr int kProvinciaCABA = 1;
constexpr int kProvinciaBuenosAires = 2;
constexpr int kProvinciaMisiones = 14;

struct TRAgentePerc {
    int Id = 0;
    int CodCondIVA = 0;
    int IdTipoTributo = 0;
    int IdGrupoAFIP = 0;
    int IdProvincia = 0;
    QString Concepto;
    double PorcDefault = 0;
    QString IdsPtosVtsNOT;
    bool UsaPadron = false;
};

struct TROtroTributoNuevo {
    TRAgentePerc agente;
    double Porc = 0;
    bool anticipo = false;
};

QList<TRAgentePerc> leerAgentes(QSqlDatabase db)
{
    QList<TRAgentePerc> r;
    ConsultaSQL q(db, kPropietarioFacturador, QStringLiteral("MyQAgentePercRet"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_AgentePercRet, CodCondIVA, Id_TipoTributo, Id_GrupoAFIP, Id_Provincia, "
                                   "Concepto, PorcDefault, IdsPtosVtsNOT, UsaPadron\n"
                                   "FROM Entidades_AgentePercRet\n"
                                   "WHERE %1 AND (TipoAgente = %2)\n"
                                   "ORDER BY TipoAgente, Concepto;")
                        .arg(GetFiltroSis(0x21, QString()), SqlStr(QStringLiteral("Percepción")))))
        return r;
    while (q.siguiente()) {
        TRAgentePerc a;
        a.Id = q.valor(0).toInt();
        a.CodCondIVA = q.valor(1).toInt();
        a.IdTipoTributo = q.valor(2).toInt();
        a.IdGrupoAFIP = q.valor(3).toInt();
        a.IdProvincia = q.valor(4).toInt();
        a.Concepto = q.valor(5).toString();
        a.PorcDefault = q.valor(6).toDouble();
        a.IdsPtosVtsNOT = q.valor(7).toString().trimmed();
        a.UsaPadron = q.valor(8).toBool();
        r << a;
    }
    return r;
}

// The registrations, read once for a batch of documents (nothing in it changes them).
QList<TRAgentePerc> agentesPercepcion(QSqlDatabase db)
{
    return LecturaRecordada(TAlcanceLectura::Corrida, QStringLiteral("AgentesPercepcion"), [db] {
        return QVariant::fromValue(leerAgentes(db));
    }).value<QList<TRAgentePerc>>();
}

bool excluidoEnPtoVta(const TRAgentePerc& a, int idPtoVta)
{
    if (a.IdsPtosVtsNOT.isEmpty())
        return false;
    TConjunto2048 excluidos;
    return ConjuntoDesdeTexto(a.IdsPtosVtsNOT, excluidos) && idPtoVta >= 0 && idPtoVta < 2048
        && excluidos.contiene(quint16(idPtoVta));
}

} // namespace

bool TEditorFacturador::PreparaPercepciones()
{
    return PreparaPercepciones(LeerCabecera());
}

bool TEditorFacturador::PreparaPercepciones(const TRCabeceraTmp& cab, bool borradas)
{
    if (IdCompTmp == 0 || EsCompra || !(SCVentas.contiene(cab.Tipo) || SCPedidosPresupuestos.contiene(cab.Tipo)))
        return false;
    if (!borradas)
        EjecutaSQL(m_db, kPropietarioFacturador, QStringLiteral("MyQOtrosTributos"),
            QStringLiteral("DELETE FROM TMP_CompOtrosTributos\rWHERE (Id_TmpComp = %1);").arg(IdCompTmp));

    const QDate hoy = FechaHoraServidorDelDocumento().date();
    const QString cuit = Emp.IdEmpresa != 0 ? Emp.CUIT : cab.CUIT;
    const int provinciaCliente = Emp.IdEmpresa != 0 ? Emp.CodigoProvincia : cab.CodPROV;
    TInteraccionFacturador* dialogos = interaccion();
    const auto confirmarTasa = [dialogos](const QString& titulo, double& porc) {
        double valor = porc;
        if (dialogos && dialogos->pedirNumero(titulo, 2, valor))
            porc = valor;
    };

    QList<TROtroTributoNuevo> filas;
    bool aplicoRegla = false;
    bool detenido = false;
    for (const TRAgentePerc& a : agentesPercepcion(m_db)) {
        if (a.CodCondIVA != 0) {
            const bool porCUIT = a.CodCondIVA == kCondIVAConCUIT && ValidarCUIT(cuit, false);
            if (!porCUIT && a.CodCondIVA != cab.CodCondIVA)
                continue;
        }
        QDate finExencion;
        if (GetExencionEmpresa(Emp.IdEmpresa, a.Id, finExencion)) {
            if (!finExencion.isValid() || finExencion >= hoy) {
                MsjInfo(QStringLiteral("La empresa ") + cab.EmpresaNombre + QStringLiteral(" posee exención de ")
                    + a.Concepto + QStringLiteral(", ") + QStringLiteral("\r")
                    + QStringLiteral("no se practicarán Percepciónes."));
                continue;
            }
            MsjInfo(QStringLiteral("La empresa ") + cab.EmpresaNombre + QStringLiteral(" posee una exención de ")
                + a.Concepto + QStringLiteral(" expirada en ") + finExencion.toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(".") + QStringLiteral("\r")
                + QStringLiteral("Se practicarán las Percepciónes correspondientes."));
        }
        TROtroTributoNuevo fila { a, a.PorcDefault, false };
        if (cab.CodCondIVA == kCondIVAConsumidorFinal) {
            fila.Porc = 0;
            filas << fila;
            continue;
        }
        fila.anticipo = true;
        const bool excluido = (a.IdTipoTributo == kTributoIIBB || a.IdTipoTributo == kTributoIVA)
            && excluidoEnPtoVta(a, cab.IdPtoVta);
        if (excluido) {
            fila.Porc = 0;
            aplicoRegla = true;
            filas << fila;
            continue;
        }
        if (a.IdTipoTributo == kTributoIIBB
            && (a.IdProvincia == kProvinciaCABA || a.IdProvincia == kProvinciaBuenosAires)) {
            const QString organismo = a.IdProvincia == kProvinciaCABA ? QStringLiteral("AGIP") : QStringLiteral("ARBA");
            TRPercRetEmpresa padron;
            const bool enPadron
                = a.UsaPadron && LeerPercRetEmpresa(Emp.IdEmpresa, kTributoIIBB, a.IdProvincia, padron);
            QString titulo = QStringLiteral("Perc.IBB ") + organismo;
            if (enPadron) {
                if (padron.FHasta == hoy)
                    MsjInfo(QStringLiteral("Recuerde actualizar padrón de Percepciones IBB ") + organismo
                        + QStringLiteral("."));
                if (padron.FHasta < hoy && padron.FHasta >= hoy.addMonths(-1)) {
                    MsjError(QStringLiteral("Para proseguir con la operación deberá,\r actualizar padrón de "
                                            "Percepciones IBB ")
                        + organismo + QStringLiteral(" de sus Empresas."));
                    detenido = true;
                    break;
                }
                fila.Porc = padron.Percepcion;
                titulo += QStringLiteral(" - Válido hasta : ") + padron.FHasta.toString(QStringLiteral("dd-MM-yyyy"));
            } else if (a.IdProvincia == kProvinciaCABA) {
                // Without the registry the registration's own rate stands.
                filas << fila;
                continue;
            } else {
                fila.Porc = 0;
                const QString pregunta = (EsConcepto ? QStringLiteral("El Servicio de brindará")
                                                     : QStringLiteral("La mercadería se entregará"))
                    + QStringLiteral(" en Provincia de Buenos Aires?.");
                const bool entregaEnProvincia = dialogos && dialogos->preguntar(pregunta);
                if (provinciaCliente == kProvinciaBuenosAires || entregaEnProvincia)
                    fila.Porc = a.PorcDefault;
            }
            confirmarTasa(titulo, fila.Porc);
            aplicoRegla = true;
        } else if (a.IdTipoTributo == kTributoIIBB && a.IdProvincia == kProvinciaMisiones) {
            if (LeerIniSI(SeccionIni(), QStringLiteral("EsPardel")) && Emp.IdCategoria != 2) {
                fila.Porc = 0;
                aplicoRegla = true;
            } else {
                double valor = fila.Porc;
                if (dialogos && dialogos->pedirNumero(QStringLiteral("Perc.IBB Misiones"), 2, valor)) {
                    fila.Porc = valor;
                    aplicoRegla = true;
                }
            }
        } else if (a.IdTipoTributo == kTributoIVA) {
            aplicoRegla = true;
        }
        filas << fila;
    }

    for (const TROtroTributoNuevo& f : std::as_const(filas))
        EjecutaSQLConValores(m_db,
            QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Id_GrupoAFIP, Id_AgentePercRet, "
                           "Id_Provincia, Concepto, Porc, Id_TipoAnticipoTributo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { IdCompTmp, f.agente.IdTipoTributo, f.agente.IdGrupoAFIP, f.agente.Id, f.agente.IdProvincia,
                f.agente.Concepto.left(50), f.Porc, f.anticipo ? 1 : 0 },
            kPropietarioFacturador, QStringLiteral("MyQOtrosTributos"));
    return !detenido && aplicoRegla;
}

QString TEditorFacturador::TextoPercepciones() const
{
    if (IdCompTmp == 0)
        return QString();
    ConsultaSQL q(m_db, kPropietarioFacturador, QStringLiteral("MyQOtrosTributos"));
    if (!q.ejecutar(QStringLiteral("SELECT A.Concepto, T.Porc, T.Importe\n"
                                   "FROM TMP_CompOtrosTributos T\n"
                                   "LEFT JOIN Entidades_AgentePercRet A ON (A.Id_AgentePercRet = T.Id_AgentePercRet)\n"
                                   "WHERE (T.Id_TmpComp = %1)AND NOT(T.Importe = 0)\n"
                                   "ORDER BY T.Id_TMPOT;")
                        .arg(IdCompTmp)))
        return QString();
    QStringList lineas;
    while (q.siguiente())
        lineas << q.valor(0).toString() + QStringLiteral(" %") + QString::number(q.valor(1).toDouble(), 'f', 2)
                + QStringLiteral(" : ") + TextoImporte(q.valor(2).toDouble());
    if (lineas.isEmpty())
        return QString();
    lineas << QStringLiteral("--------------------------")
           << QStringLiteral("TOTAL : ") + TextoImporte(LeerCabecera().ImportePercepcionesTotal);
    return lineas.join(u'\n');
}
