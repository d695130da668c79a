#include "DirectivasDeVentas.h"

#include "ConsultaSQL.h"
#include "DescuentosRecargos.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DtModComprobantesDetalle.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QString kPropietario = QStringLiteral("DtModDirectivasDeVentas");

// The row of a directive's list that the check stands on: the one of the value looked for, or the
// list's first row when the directive applies to all.
struct TFilaLista {
    bool hay = false;
    qint64 id = 0;
    int tipoPrecio = 0;
    double porcentaje = 0;
    QString valorVariant;
};

// Looks up the value in the directive's list, or takes its first row; false when the directive
// is limited to the list and the value is not in it.
bool filaLista(const QString& tabla, const QString& columna, bool todos, int idDirectiva, qint64 valor,
    TFilaLista& fila, bool esArticulo = false)
{
    fila = TFilaLista();
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDirVentas") + tabla);
    const QString extra = esArticulo ? QStringLiteral(", TipoPrecio, Porcentaje, ValorVariant") : QString();
    if (!q.ejecutar(QStringLiteral("SELECT %1%2 FROM %3\nWHERE (Id_Directiva = %4) AND NOT(Estado = 22)%5\n"
                                   "ORDER BY 1\nLIMIT 1")
                        .arg(columna, extra, tabla)
                        .arg(idDirectiva)
                        .arg(todos ? QString() : QStringLiteral(" AND (%1 = %2)").arg(columna).arg(valor))))
        return false;
    if (q.siguiente()) {
        fila.hay = true;
        fila.id = q.valor(0).toLongLong();
        if (esArticulo) {
            fila.tipoPrecio = q.valor(1).toInt();
            fila.porcentaje = q.valor(2).toDouble();
            fila.valorVariant = q.valor(3).toString();
        }
    }
    return todos || fila.hay;
}

// The limit written in a list row; "0" when it holds no digits.
double limite(const QString& texto)
{
    static const QRegularExpression digito(QStringLiteral("\\d"));
    if (!texto.contains(digito))
        return 0;
    bool ok = false;
    const double v = texto.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? v : 0;
}

QString numero(double v)
{
    return QString::number(v, 'g', 15);
}

QString entreComillas(const QString& texto)
{
    return u'"' + texto + u'"';
}

QString articulo(qint64 idArticulo)
{
    QString codigo;
    GetCodigoArticulo(int(idArticulo), codigo);
    const QString descripcion = ValorSQL(
        QStringLiteral("SELECT Descripcion FROM Articulos WHERE (Id_Articulo = %1)").arg(idArticulo), kPropietario,
        QStringLiteral("MyQStr"))
                                    .toString();
    return entreComillas(codigo + u' ' + descripcion);
}

// Whether the directive applies now by its period.
bool enPeriodo(int plazo, const QDate& inicio, const QDate& vence, const QDateTime& ahora)
{
    const QDateTime desde(inicio, QTime(0, 0));
    switch (plazo) {
    case 1:
        return int(std::trunc(DiasEntre(ahora, desde) / 365.25)) == 0;
    case 2:
        return MesesEntre(ahora, desde) == 0;
    case 3:
        return SemanasEntre(ahora, desde) == 0;
    case 4:
        return DiasEntre(ahora, desde) == 0;
    case 9:
        return !vence.isValid() || ahora.date() <= vence;
    default:
        return true;
    }
}

} // namespace

bool ChkDirectivasDeVentas(quint8 tipo, qint64 idEmpresa, qint64 idVendedor, int& idDirectiva,
    bool muestraMensajes, double& valor, double cantidad, int idPtoVta, qint64 idArticulo)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDirVentas"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Directiva, Nombre, AplicaATodosArt, AplicaATodosEmp,\n"
                                   "  AplicaATodosVendedor, AplicaATodosPtosVts, Id_Plazo, FechoInicio, FechoVto\n"
                                   "FROM DirectivasDeVentas\n"
                                   "WHERE (Id_DirectVenParam = %1) AND Activa AND %2\n"
                                   "ORDER BY Id_Directiva")
                        .arg(tipo)
                        .arg(GetFiltroSis(0x21, QString()))))
        return true;
    const QDateTime ahora = GetFechaHoraServidor();
    bool resultado = true;
    while (q.siguiente()) {
        const int id = q.valor(0).toInt();
        const QString nombre = entreComillas(q.valor(1).toString());
        const bool todosArt = q.valor(2).toBool();
        if (!enPeriodo(q.valor(6).toInt(), q.valor(7).toDate(), q.valor(8).toDate(), ahora))
            continue;
        TFilaLista emp, vend, art, pto;
        if (!filaLista(QStringLiteral("DirectivasDeVentasEmpresas"), QStringLiteral("Id_Empresa"), q.valor(3).toBool(),
                id, idEmpresa, emp)
            || !filaLista(QStringLiteral("DirectivasDeVentasVendedores"), QStringLiteral("Id_EmpVend"),
                q.valor(4).toBool(), id, idVendedor, vend)
            || !filaLista(QStringLiteral("DirectivasDeVentasArticulos"), QStringLiteral("Id_Articulo"), todosArt, id,
                idArticulo, art, true)
            || !filaLista(QStringLiteral("DirectivasDeVentasPtosVtas"), QStringLiteral("Id_PtoVta"),
                q.valor(5).toBool(), id, idPtoVta, pto))
            continue;
        const bool conEmp = emp.hay && emp.id != 0;
        const bool conVend = vend.hay && vend.id != 0;
        const bool conArt = art.hay && art.id != 0;
        const bool conPto = pto.hay && pto.id != 0;
        auto partes = [&] {
            QString s;
            if (conEmp)
                s += QStringLiteral("a la Empresa ") + entreComillas(GetNombreDeEmpresa(int(emp.id))) + u'\r';
            if (conVend)
                s += QStringLiteral("asignada al Vendedor ") + entreComillas(GetNombreDeEmpresa(int(vend.id))) + u'\r';
            if (conPto)
                s += QStringLiteral("a traves del Punto de Venta ") + entreComillas(GetNroPtoVta(int(pto.id))) + u'\r';
            return s;
        };

        idDirectiva = id;
        const double lim = limite(art.valorVariant);
        const QDate desde = InicioDePeriodo(q.valor(6).toInt(), ahora).date();
        switch (tipo) {
        case TDVImporte: {
            if (!todosArt && !conArt)
                break;
            const double vendido = GetImporteVendidoArticulo(todosArt ? 0 : int(art.id), conEmp ? int(emp.id) : 0,
                conVend ? int(vend.id) : 0, desde, ahora.date());
            if (lim >= vendido + cantidad)
                break;
            if (muestraMensajes)
                MsjError(QStringLiteral("La operación sobrepasa el importe de ") + numero(lim)
                    + QStringLiteral(" establecida en la directiva de venta ") + nombre
                    + (todosArt ? QStringLiteral("que limita la venta al superar dicho importe por un perido de tiempo")
                            + u'\r'
                                : QStringLiteral("que limita la venta del producto ") + articulo(art.id) + u'\r')
                    + partes());
            return false;
        }
        case TDVCantidad: {
            if (!conArt)
                break;
            const double vendido = GetCantVendidaArticulo(int(art.id), conEmp ? int(emp.id) : 0,
                conVend ? int(vend.id) : 0, conPto ? int(pto.id) : 0, desde, ahora.date());
            if (lim >= vendido + cantidad)
                break;
            if (muestraMensajes)
                MsjError(QStringLiteral("La operación sobrepasa la cantidad de ") + numero(lim)
                    + QStringLiteral(" establecida en la directiva de venta ") + nombre
                    + QStringLiteral("que limita la venta del producto ") + articulo(art.id) + u'\r' + partes());
            return false;
        }
        case TDVDenegarDescuentos: {
            if (muestraMensajes) {
                QString s = QStringLiteral("La directiva de venta ") + nombre + u',' + u'\r'
                    + QStringLiteral("limita la aplicación de descuentos ");
                if (conEmp)
                    s += QStringLiteral("a la Empresa ") + entreComillas(GetNombreDeEmpresa(int(emp.id))) + u'\r';
                if (conVend)
                    s += QStringLiteral("a través del Vendedor ") + entreComillas(GetNombreDeEmpresa(int(vend.id)))
                        + u'\r';
                if (conArt)
                    s += QStringLiteral("del Artículo ") + articulo(art.id) + u'\r';
                if (conPto)
                    s += QStringLiteral("a traves del Punto de Venta ") + entreComillas(GetNroPtoVta(int(pto.id)))
                        + u'\r';
                MsjError(s);
            }
            return false;
        }
        case TDVTipoPrecio: {
            if (!conArt || art.tipoPrecio == 0)
                break;
            if (cantidad > lim) {
                valor = art.tipoPrecio;
                if (muestraMensajes)
                    MsjError(QStringLiteral("La cantidad ") + QString::number(qint64(std::trunc(cantidad)))
                        + QStringLiteral(" activa la Directiva ") + nombre
                        + QStringLiteral(" que cambia el producto al precio ")
                        + GetNombreTipoDePrecio(quint8(art.tipoPrecio)) + partes());
            }
            return false;
        }
        case TDVDescuentoCantidad: {
            if (!conArt || art.porcentaje == 0)
                break;
            if (lim == 0)
                return resultado;
            if (cantidad > lim) {
                valor = art.porcentaje;
                if (muestraMensajes)
                    MsjError(QStringLiteral("La cantidad ") + numero(cantidad) + QStringLiteral(" activa la Directiva ")
                        + nombre + QStringLiteral(" que aplica el descuento ") + numero(art.porcentaje) + partes());
            } else {
                valor = 0;
            }
            return false;
        }
        default:
            break;
        }
    }
    return resultado;
}

int GetUltIdDirectiva()
{
    if (!HayConexionDtMod())
        return 0;
    return int(DtMod->MyQInt(QStringLiteral("SELECT MAX(Id_Directiva) AS Result FROM DirectivasDeVentas")));
}

double CantidadArticuloEnComprobante(qint64 idArticulo)
{
    TEditorFacturador* ed = FacturadorAbierto();
    if (!ed || ed->IdCompTmp == 0 || idArticulo == 0)
        return 0;
    return ValorSQL(ed->conexion(),
        QStringLiteral("SELECT IFNULL(SUM(Cantidad), 0) FROM Tmp_ComprobanteDetalle\n"
                       "WHERE (Id_TmpComp = %1)AND(Id_Articulo = %2)AND NOT(Estado = 22)")
            .arg(ed->IdCompTmp)
            .arg(idArticulo),
        QStringLiteral("FrmFacturador"), QStringLiteral("MyQReal"))
        .toDouble();
}

bool ChkDescuentoDirectivaCantidad(qint64 idArticulo, double& descuento)
{
    descuento = 0;
    TEditorFacturador* ed = FacturadorAbierto();
    if (!ed || ed->IdCompTmp == 0 || ed->EsCompra || idArticulo == 0 || ed->ProcesandoComprobanteBase)
        return false;
    double cantidad = CantidadArticuloEnComprobante(idArticulo);
    if (cantidad <= 1 && ed->EstaUsandoArtsByLoop)
        cantidad = ed->CantidadTmpByLoop;
    const bool compuesto = HayConexionDtMod()
        && DtMod->SucursalBool(QStringLiteral("UsaCodigosCompuestosEnArticulos")) && ed->TieneCodigoCompuesto;
    if (!compuesto && HayConexionDtMod() && !DtMod->SucursalBool(QStringLiteral("AgrupaProductosAlFacturar"))
        && (ed->CambioDBGrid || ed->EstaUsandoArtsByLoop) && ed->IdRenglonActual != 0)
        cantidad += ValorSQL(ed->conexion(),
            QStringLiteral("SELECT Cantidad FROM Tmp_ComprobanteDetalle WHERE (Id_TmpComp = %1)AND(Id_TmpCompDet = %2)")
                .arg(ed->IdCompTmp)
                .arg(ed->IdRenglonActual),
            QStringLiteral("FrmFacturador"), QStringLiteral("MyQReal"))
                        .toDouble();

    qint64 idEmpresa = 0;
    qint64 idVendedor = 0;
    int idPtoVta = 0;
    {
        ConsultaSQL q(ed->conexion(), QStringLiteral("FrmFacturador"), QStringLiteral("MyQTmpComprobante"));
        if (q.ejecutar(QStringLiteral("SELECT Id_Empresa, Id_Vendedor, Id_PtoVta FROM Tmp_Comprobante "
                                      "WHERE (Id_TmpComp = %1)")
                           .arg(ed->IdCompTmp))
            && q.siguiente()) {
            idEmpresa = q.valor(0).toLongLong();
            idVendedor = q.valor(1).toLongLong();
            idPtoVta = q.valor(2).toInt();
        }
    }
    int idDirectiva = 0;
    double valor = 0;
    if (ChkDirectivasDeVentas(TDVDescuentoCantidad, idEmpresa, idVendedor, idDirectiva, false, valor, cantidad,
            idPtoVta, idArticulo))
        return false;
    descuento = valor != 0 ? valor : GetDescuentoFijoArticulo(int(idArticulo));
    AsignarDirectivaRenglones(idDirectiva, idArticulo);
    return true;
}
