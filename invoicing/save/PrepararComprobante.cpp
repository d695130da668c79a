#include "PrepararComprobante.h"

#include "Acciones.h"
#include "CobroMixto.h"
#include "CobroMixtoTmp.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"
#include "SentenciasFacturador.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <cmath>

namespace {

const QString kPropietario = kPropietarioFacturador;
const TConjuntosTiposComprobantes& C = ConjuntosTiposComprobantes;

// The draft header, read for the preparation.
QSqlRecord Cabecera(const TEditorFacturador& ed)
{
    ConsultaSQL q(ed.conexion(), kPropietario, QStringLiteral("MyQTmpComprobante"));
    if (q.ejecutar(QStringLiteral("SELECT * FROM TMP_Comprobante WHERE (Id_TmpComp = %1);").arg(ed.IdCompTmp))
        && q.siguiente())
        return q.registro();
    return {};
}

bool UsaVariable(const QString& variable)
{
    return GanchosFacturacion::formularioUsaVariable && GanchosFacturacion::formularioUsaVariable(variable);
}

bool EsKindNotaCredito(const TEditorFacturador& ed) { return SFNotasCredito.contiene(ed.TipoFacturador); }

// A one-line text of the header edited through the dialog; false when cancelled.
bool EditarTexto(TEditorFacturador& ed, const QString& titulo, int largo, const QString& columna, QString valor)
{
    if (!InteraccionGrabacion(ed).pedirTexto(titulo, largo, valor))
        return false;
    return ed.FijarCabecera(columna, valor.left(largo));
}

// The payment text of the mixed-payment rows as the document's payment condition.
int CondPagoCobroMixto(TEditorFacturador& ed)
{
    QString texto;
    GetDetalleCobroMixto(false, texto);
    ed.FijarCabecera(QStringLiteral("CondPago"), texto.left(100));
    return 0;
}

// The mixed-payment dialog on the document's total; the cash the customer handed over comes back
// from the change dialog it may open.
bool AbrirCobroMixto(TEditorFacturador& ed, double totalFinal, double& efectivoRecibido)
{
    double recargo = 0;
    if (!InteraccionGrabacion(ed).abrirCobroMixto(totalFinal, recargo))
        return false;
    efectivoRecibido = ed.EfectivoRecibido;
    return true;
}

// Step 11 of the preparation: the payment condition. Answers 0 to go on with the dates, 1 to skip
// them (balance in favour), -1 when cancelled.
int PrepararCondicionPago(TEditorFacturador& ed, const QSqlRecord& r, double& efectivoRecibido)
{
    const quint8 tipo = quint8(r.value(QStringLiteral("Tipo")).toUInt());
    const double totalFinal = r.value(QStringLiteral("TotalFinal")).toDouble();
    if (ed.TipoFacturador == TFNOrdenCompraArticulos) {
        QString texto = r.value(QStringLiteral("CondPago")).toString();
        if (!InteraccionGrabacion(ed).pedirTexto(QStringLiteral("Indique Condición de Pago"), 100, texto))
            return -1;
        ed.FijarCabecera(QStringLiteral("CondPago"), texto.left(100));
        return 0;
    }
    int idCondicion = r.value(QStringLiteral("Id_CondicionPago")).toInt();
    if (idCondicion == 0 && DtMod)
        idCondicion = DtMod->SucursalInt(QStringLiteral("Id_CondicionPago"));
    const int idEmpresa = r.value(QStringLiteral("Id_Empresa")).toInt();
    const bool ctaCte = idEmpresa != 0 && TieneCuentaCC(idEmpresa);
    Conjunto256 clases { 1, 4, 5 };
    if (ctaCte)
        clases.incluir(2);

    const bool usaCobroMixto = DtMod && DtMod->SucursalBool(QStringLiteral("UsaCobroMixtoAlFacturar"));
    const bool saldoAFavor = ed.TipoFacturador != TFPresupuestoArticulos && ed.TipoFacturador != TFNPedidoArticulos
        && !LeerIniSI(SeccionIni(), QStringLiteral("EsDulviComisionaPorCuentaYOrden")) && !usaCobroMixto;
    if (saldoAFavor && ctaCte && r.value(QStringLiteral("Saldo_CtaCte")).toDouble() < 0) {
        const QString pregunta = QStringLiteral("La empresa \"") + r.value(QStringLiteral("EmpresaNombre")).toString().trimmed()
            + QStringLiteral("\" posee saldo a favor, \rdesea aplicar este saldo al comprobante actual ?");
        if (InteraccionGrabacion(ed).preguntar(pregunta)) {
            ed.FijarCabecera(QStringLiteral("TipoCondPagoSeleccionado"), 3);
            ed.FijarCabecera(QStringLiteral("Id_CondicionPago"), idCondicion);
            ed.FijarCabecera(QStringLiteral("CondPago"), GetDescripcionCondicionPago(idCondicion).left(100));
            return 1;
        }
    }
    // A caller's means of payment becomes the one mixed-payment row of the document.
    if (!ed.MuestraDlgs && ed.FormaPagoParam.TipoMovCaja != 0) {
        CargarCobroMixtoXParametro(totalFinal);
        return CondPagoCobroMixto(ed);
    }
    if (ed.MuestraDlgs && usaCobroMixto && (tipo == 6 || C.SCFacturasVenta.contiene(tipo))) {
        if (!AbrirCobroMixto(ed, totalFinal, efectivoRecibido))
            return -1;
        CondPagoCobroMixto(ed);
        // A document paid all in cash moves to the branch's point of sale for such payments; the
        // rows just accepted stay with it.
        const int ptoVta = DtMod->SucursalInt(QStringLiteral("IdPuntoDeVentaCobroMixtoTotalEnEfectivo"));
        if (ptoVta != 0 && GetClaseLetraComprobante(tipo) != ClaseLetraA && EsCobroMixtoTotalEnEfectivo())
            ed.CambiarPtoVta(ptoVta);
        return 0;
    }
    quint8 clase = quint8(GetTipoCondicionPago(idCondicion));
    if (ed.MuestraDlgs) {
        if (!InteraccionGrabacion(ed).elegirCondicionPago(clases, idCondicion, clase))
            return -1;
        ed.FijarCabecera(QStringLiteral("TipoCondPagoSeleccionado"), clase);
    }
    ed.FijarCabecera(QStringLiteral("Id_CondicionPago"), idCondicion);
    QString condPago = GetDescripcionCondicionPago(idCondicion).left(100);
    if (clase == 5) {
        condPago.clear();
        if (!InteraccionGrabacion(ed).pedirTexto(QStringLiteral("Indique Condición de Pago"), 100, condPago))
            return -1;
    }
    ed.FijarCabecera(QStringLiteral("CondPago"), condPago.left(100));
    if (clase == 1) {
        ed.ImporteAImputar = TruncarDecimales(ed.CDP, totalFinal);
        if (C.SCVentas.contiene(tipo) && DtMod && DtMod->SucursalBool(QStringLiteral("PreguntaVuelto"))
            && GanchosFacturacion::abrirDlgVuelto) {
            const QString divisa = DtMod->SucursalTexto(QStringLiteral("Moneda"));
            if (!GanchosFacturacion::abrirDlgVuelto(ed.Emp, divisa, !ctaCte, efectivoRecibido, ed.ImporteAImputar))
                return -1;
        }
    }
    return 0;
}

// The money effect's questions, asked before the transaction.
bool PrepararCobro(TEditorFacturador& ed, TRCobroComprobante& cobro)
{
    const QSqlRecord r = Cabecera(ed);
    const quint8 tipo = quint8(r.value(QStringLiteral("Tipo")).toUInt());
    if (ed.EsMovIntStk || (C.SCInternos + C.SCRemitos).contiene(tipo))
        return true;
    // The mixed payment asks its own question: the application of a credit note's current-account part.
    if (!ed.EsCompra && UsaCobroMixtoEnGrabacion(tipo))
        return PrepararAplicacionCobroMixto(cobro.Aplicaciones);
    const int idEmpresa = r.value(QStringLiteral("Id_Empresa")).toInt();
    const bool ctaCte = idEmpresa != 0 && TieneCuentaCC(idEmpresa);
    const double total = std::fabs(r.value(QStringLiteral("TotalFinal")).toDouble());
    const double saldo = r.value(QStringLiteral("Saldo_CtaCte")).toDouble();

    const bool ncVenta = C.SCNCreditoVenta.contiene(tipo);
    if (ncVenta || C.SCNCreditoCompra.contiene(tipo)) {
        if (ed.Emp.IdEmpresa == 0)
            return true;
        const int n = GetCantComprobantesEmpresa(
            idEmpresa, ncVenta ? C.SCFacturasVenta : C.SCFacturasCompra, SetOfEstadoComprobante { 2 }, QDate(), QDate());
        if (n <= 0)
            return true;
        const QString pregunta = ncVenta
            ? QStringLiteral("Imputa la Nota de Crédito a un Comprobante Impago(%1)?").arg(n)
            : QStringLiteral("Imputa la Nota de Crédito Compra a un Comprobante de Compra Impago(%1)?").arg(n);
        if (!InteraccionGrabacion(ed).preguntar(pregunta))
            return true;
        ed.ImporteAImputar = total;
        if (!GanchosOperaciones::AbrirCobrosPagosImputarComprobrobantesImpagos)
            return true;
        TAComprobantesImpagos lista {};
        LimpiaAComprobantesImpagos(lista);
        TREmpresa e = ed.Emp;
        if (GanchosOperaciones::AbrirCobrosPagosImputarComprobrobantesImpagos(
                ncVenta ? TOCCobro : TOCPago, lista, e, ed.ImporteAImputar)
            != mrOk)
            return true;
        for (const TRComprobanteImpago& i : lista)
            if (i.C.IdComprobante != 0 && i.ImporteAImputar > 0)
                cobro.Aplicaciones << i;
        return true;
    }
    if (ed.EsCompra) {
        if (!ctaCte || saldo <= 0)
            return true;
        if (!InteraccionGrabacion(ed).preguntar(
                QStringLiteral("Posee saldo a favor, desea aplicar este saldo al comprobante actual ?")))
            return true;
        cobro.AplicarSaldo = true;
        cobro.ImporteAImputar = std::min(saldo, total);
        // The payment order needs the saved document: it is offered after the commit.
        if (LeerIniSI(SeccionIni(), QStringLiteral("EsPelvar"))
            && RegistroPantallas::Registrada(QStringLiteral("AplicarOrdenDePagoSinAplicar"))) {
            cobro.OrdenPagoSinAplicar = true;
            return true;
        }
        return !GanchosFacturacion::prepararCobroPagoSinPantalla
            || GanchosFacturacion::prepararCobroPagoSinPantalla(false, TOCPago, ed.Emp, cobro.ImporteAImputar, cobro.Recibo);
    }

    quint8 clase = quint8(r.value(QStringLiteral("TipoCondPagoSeleccionado")).toUInt());
    if (clase == 0)
        clase = ctaCte ? 2 : 5;
    switch (clase) {
    case 1:
    case 2:
    case 3:
        cobro.Modo = clase;
        break;
    default: {
        const QList<quint8> permitidos = ctaCte ? QList<quint8> { 1, 2, 4 } : QList<quint8> { 1, 4 };
        if (!ed.MuestraDlgs) {
            // Nobody to ask: the company's account when it keeps one, else cash.
            cobro.Modo = ctaCte ? 2 : 1;
            break;
        }
        quint8 modo = 0;
        if (!InteraccionGrabacion(ed).elegirModoPago(permitidos, modo))
            return false;
        cobro.Modo = modo;
        break;
    }
    }
    if (cobro.Modo == 1) {
        if (ed.ImporteAImputar == 0)
            ed.ImporteAImputar = total;
        cobro.ImporteAImputar = ed.ImporteAImputar;
    } else if (cobro.Modo == 3) {
        // Never more than the document: the rest of the balance stays in favour.
        cobro.ImporteAImputar = std::min(std::fabs(saldo), total);
    } else if (cobro.Modo == 4)
        cobro.ImporteAImputar = total;

    // A cash sale to a consumer paying straight into the till writes its own cash movement.
    const bool directoACaja = !ctaCte && r.value(QStringLiteral("CodCondIVA")).toInt() == 1
        && QList<int> { 96, 99 }.contains(r.value(QStringLiteral("TipoDocEmpresa")).toInt())
        && LeerIniSI(SeccionIni(), QStringLiteral("CobroContadoAConsumidorFinalDirectoACaja"));
    const bool recibo = (cobro.Modo == 1 && !directoACaja) || cobro.Modo == 3;
    if (recibo && cobro.ImporteAImputar > 0 && GanchosFacturacion::prepararCobroPagoSinPantalla)
        return GanchosFacturacion::prepararCobroPagoSinPantalla(
            cobro.Modo == 1, TOCCobro, ed.Emp, TruncarDecimales(ed.CDP, cobro.ImporteAImputar), cobro.Recibo);
    return true;
}

} // namespace

TInteraccionFacturador& InteraccionGrabacion(TEditorFacturador& ed)
{
    static TInteraccionGuion ninguna;
    if (TInteraccionFacturador* i = ed.interaccion())
        return *i;
    return ninguna;
}

quint8 TipoConvencionalDeMiPyME(quint8 tipo)
{
    switch (tipo) {
    case 201: return 12;
    case 202: return 15;
    case 203: return 18;
    case 206: return 13;
    case 207: return 16;
    case 208: return 19;
    case 211: return 14;
    case 212: return 17;
    case 213: return 20;
    default: return tipo;
    }
}

bool PedirNotaComprobante()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    const QSqlRecord r = Cabecera(*ed);
    const quint8 tipo = quint8(r.value(QStringLiteral("Tipo")).toUInt());
    QString nota = GetNotaNumerador(r.value(QStringLiteral("Id_PtoVta")).toInt(), tipo);
    if (nota.isEmpty())
        nota = QString::fromLatin1(r.value(QStringLiteral("Nota")).toByteArray());
    if (ed->ESWSFex)
        nota = ValorSQL(ed->conexion(),
            QStringLiteral("SELECT OtrosDatosComerciales FROM TMP_CompExpImp WHERE (Id_TmpComp = %1) LIMIT 1;")
                .arg(ed->IdCompTmp),
            kPropietario, QStringLiteral("MyQExpImp"))
                   .toString();
    if (ed->MuestraDlgs && GanchosFacturacion::formularioUsaNotaComprobante
        && GanchosFacturacion::formularioUsaNotaComprobante()) {
        if (!InteraccionGrabacion(*ed).pedirNota(QStringLiteral("Nota del Comprobante ") + GetNombreTipoComp(tipo), nota))
            return false;
    }
    return ed->FijarCabecera(QStringLiteral("Nota"), nota.toLatin1());
}

bool PrepararComprobanteParaGrabar(TRCobroComprobante& cobro, double& efectivoRecibido)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    cobro = TRCobroComprobante();
    efectivoRecibido = ed->EfectivoRecibido;
    if (ed->TipoFacturador == TFNPedidoArticulosExpress)
        return true;
    if (ed->EsMovIntStk) {
        PedirNotaComprobante();
        return true;
    }
    if (!RegenerarTmpTasasIVA())
        return false;
    QSqlRecord r = Cabecera(*ed);
    const quint8 tipo = quint8(r.value(QStringLiteral("Tipo")).toUInt());

    if (ed->EsCompra) {
        ed->UpDatePrecioCompra = ed->UpDatePrecioCompraPonderando = ed->UpDatePreciosVenta = false;
        if (ed->TipoFacturador == TFRemitoCompraArticulos) {
            EjecutaSQL(ed->conexion(), kPropietario,
                QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Pendiente:= Cantidad WHERE (Id_TmpComp = %1);")
                    .arg(ed->IdCompTmp));
            return PrepararCobro(*ed, cobro);
        }
        if (!InteraccionGrabacion(*ed).verificarTotalesCompra(ed->IdCompTmp))
            return false;
        const bool sinPrecios = ed->TipoFacturador == TFDespachoAPlaza || ed->TipoFacturador == TFGastoBancario
            || ed->TipoFacturador == TFPresupuestoCompraArticulos || ed->EsExpress || !TienePermiso(18, false);
        if (!sinPrecios
            && !InteraccionGrabacion(*ed).elegirActualizarPrecios(
                ed->UpDatePrecioCompra, ed->UpDatePrecioCompraPonderando, ed->UpDatePreciosVenta))
            return false;
        return PrepararCobro(*ed, cobro);
    }

    if (GanchosFacturacion::cargaFormularioImpresion)
        GanchosFacturacion::cargaFormularioImpresion(ed->EsWS || ed->ESWSFex, ed->EsConcepto,
            r.value(QStringLiteral("Id_PtoVta")).toInt(), tipo);

    // A final consumer without a document number.
    const QString cuit = r.value(QStringLiteral("CUIT")).toString().trimmed();
    if (r.value(QStringLiteral("CodCondIVA")).toInt() == 1 && (cuit.isEmpty() || cuit == QStringLiteral("--"))) {
        const double limite = DtMod ? DtMod->EntidadReal(QStringLiteral("ImporteLimiteVentaSinIdentificar")) : 0;
        if (limite > r.value(QStringLiteral("TotalFinal")).toDouble())
            ed->FijarCabecera(QStringLiteral("CUIT"), QStringLiteral("11111111"));
        else {
            ed->FijarCabecera(QStringLiteral("TipoDocEmpresa"), 96);
            double dni = 0;
            if (!InteraccionGrabacion(*ed).pedirNumero(QStringLiteral("Indique Nro. de DNI"), 0, dni))
                return false;
            if (dni < 1) {
                MsjError(QStringLiteral("Debe indicar un numero de documento."));
                return false;
            }
            ed->FijarCabecera(QStringLiteral("CUIT"), QString::number(qint64(dni)));
        }
    }
    if (!PedirNotaComprobante())
        return false;
    if (ed->MuestraDlgs && UsaVariable(QStringLiteral("NroOrdenCompra"))) {
        const QString titulo = ed->CustomFieldCaptionOrdenCompra.isEmpty() ? QStringLiteral("Número Orden de Compra")
                                                                          : ed->CustomFieldCaptionOrdenCompra;
        if (!EditarTexto(*ed, titulo, 120, QStringLiteral("NroOCOMPRA"), r.value(QStringLiteral("NroOCOMPRA")).toString()))
            return false;
    }
    if (ed->TipoFacturador == TFOrdenTrabajo)
        return true;
    int bultos = 0;
    if (ed->MuestraDlgs && UsaVariable(QStringLiteral("BultosDelComprobante"))) {
        double n = 0;
        if (!InteraccionGrabacion(*ed).pedirNumero(QStringLiteral("Cantidad de Bultos"), 0, n))
            return false;
        bultos = int(n);
    }
    ed->FijarCabecera(QStringLiteral("CantBultos"), bultos);

    bool conFechas = !EsKindNotaCredito(*ed);
    if (ed->TipoFacturador != TFRemitoArticulos && !EsKindNotaCredito(*ed)) {
        const int paso = PrepararCondicionPago(*ed, r, efectivoRecibido);
        if (paso < 0)
            return false;
        if (paso == 1)
            conFechas = false;
    } else if (EsKindNotaCredito(*ed) && C.SCNCreditoVenta.contiene(tipo) && DtMod
        && DtMod->SucursalBool(QStringLiteral("UsaCobroMixtoAlFacturar"))) {
        if (!AbrirCobroMixto(*ed, r.value(QStringLiteral("TotalFinal")).toDouble(), efectivoRecibido))
            return false;
        CondPagoCobroMixto(*ed);
    }
    r = Cabecera(*ed);

    // Due and delivery dates.
    const QDate fecha = r.value(QStringLiteral("Fecha_y_Hora")).toDate();
    if (conFechas) {
        const bool conEntrega = ed->TipoFacturador == TFFactArticulos || ed->TipoFacturador == TFPresupuestoArticulos
            || ed->TipoFacturador == TFNPedidoArticulos || ed->TipoFacturador == TFNOrdenCompraArticulos;
        QDate desde = fecha;
        bool fijarVence = true;
        if (conEntrega && UsaVariable(QStringLiteral("FechaMaxEntrega"))) {
            QDate entrega = fecha.addDays(1);
            if (!InteraccionGrabacion(*ed).pedirFecha(QStringLiteral("Plazo máximo de entrega"), entrega))
                return false;
            ed->FijarCabecera(QStringLiteral("FechaEntregaMax"), entrega);
            if (ed->TipoFacturador == TFPresupuestoArticulos)
                desde = entrega;
            else
                fijarVence = false;
        }
        if (fijarVence) {
            QDate vence = desde.addDays(GetDiasVtoCondicionPago(r.value(QStringLiteral("Id_CondicionPago")).toInt()));
            if (ed->MuestraDlgs && UsaVariable(QStringLiteral("FechaVtoComprobante"))
                && !InteraccionGrabacion(*ed).pedirFecha(QStringLiteral("Fecha de Vencimiento"), vence))
                return false;
            ed->FijarCabecera(QStringLiteral("VENCE"), vence);
        }
    }

    const bool referencias = !EsKindNotaCredito(*ed) && ed->TipoFacturador != TFNPedidoArticulos
        && ed->TipoFacturador != TFNOrdenCompraArticulos;
    if (referencias) {
        // The references and the delivery address go to the draft in one write (what was settled
        // before a cancelled question is still written, as it was one by one).
        TCambiosFila cambios;
        const auto grabar = [&] {
            return cambios.grabar(ed->conexion(), QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp"),
                ed->IdCompTmp, ed->IdCompTmp, QStringLiteral("MyQComprobante"));
        };
        QString pedido = r.value(QStringLiteral("NroPedido")).toString();
        if (ed->ProcesandoComprobanteBase && ed->IdCompOri != 0) {
            TRComprobante base;
            if (LeerComprobante(int(ed->IdCompOri), base) && C.SCPedidosPresupuestos.contiene(base.TipoComprobante))
                pedido = FormatoNumeroComprobanteStr(base.NroPtoVta, base.NroComprobante);
            cambios.fijar(QStringLiteral("NroPedido"), pedido.left(20));
        }
        if (ed->MuestraDlgs && UsaVariable(QStringLiteral("NroPedido"))) {
            if (!InteraccionGrabacion(*ed).pedirTexto(QStringLiteral("Número de Pedido"), 20, pedido)) {
                grabar();
                return false;
            }
            cambios.fijar(QStringLiteral("NroPedido"), pedido.left(20));
        }
        if (ed->TipoFacturador != TFRemitoArticulos && ed->MuestraDlgs && UsaVariable(QStringLiteral("NroRemito"))) {
            QString remito = r.value(QStringLiteral("NroRemito")).toString();
            if (!InteraccionGrabacion(*ed).pedirTexto(QStringLiteral("Número de Remito"), 20, remito)) {
                grabar();
                return false;
            }
            cambios.fijar(QStringLiteral("NroRemito"), remito.left(20));
        }
        if (ed->TipoFacturador != TFPresupuestoArticulos && ed->TipoFacturador != TFPresupuestoConcepto) {
            const QString titulo = ed->CustomFieldCaptionNroPresupuesto.isEmpty() ? QStringLiteral("Número Presupuesto")
                                                                                 : ed->CustomFieldCaptionNroPresupuesto;
            QString presup = r.value(QStringLiteral("NroPresup")).toString();
            if (LeerIniSI(SeccionIni(), QStringLiteral("EsDulvo")))
                presup = QString::number(r.value(QStringLiteral("Peso")).toDouble(), 'f', 2);
            if (ed->MuestraDlgs && UsaVariable(QStringLiteral("NroPresup"))
                && !InteraccionGrabacion(*ed).pedirTexto(titulo, 20, presup)) {
                grabar();
                return false;
            }
            cambios.fijar(QStringLiteral("NroPresup"), presup.left(20));
        }

        // Delivery defaults: the company's own address.
        cambios.fijar(QStringLiteral("DireccionEntrega"), r.value(QStringLiteral("DIRECCION")).toString().left(60));
        cambios.fijar(QStringLiteral("LocalidadEntrega"), r.value(QStringLiteral("LOCALIDAD")).toString().left(20));
        const int prov = r.value(QStringLiteral("CodPROV")).toInt();
        cambios.fijar(QStringLiteral("CodigoProvinciaEntrega"), prov);
        cambios.fijar(QStringLiteral("ProvinciaEntrega"), GetNombreProvincia(prov).left(20));
        cambios.fijar(QStringLiteral("Id_PaisEntrega"), r.value(QStringLiteral("Id_Pais")).toInt());
        if (!grabar())
            return false;

        // A MiPyME credit document below the own company's minimum becomes the ordinary one.
        const quint8 ordinario = TipoConvencionalDeMiPyME(tipo);
        if (ordinario != tipo) {
            const double minimo = DtMod ? DtMod->EntidadReal(QStringLiteral("ImporteMinimoMiPyME")) : 100000;
            const QString divisa = r.value(QStringLiteral("DivisaComprobante")).toString();
            const double total = ConvertirDivisaFacturador(
                divisa.isEmpty() ? QChar(u'P') : divisa.at(0), u'P', r.value(QStringLiteral("TotalPantalla")).toDouble());
            if (total < minimo) {
                MsjInfo(QStringLiteral("La operacion no supera el minimo de %1 pesos para generar un Comprobante MiPyme, "
                                       "se generara un comprobante convencional.")
                            .arg(FormatFloat(QStringLiteral("#,##0"), minimo, QLocale(QLocale::Spanish, QLocale::Argentina))));
                ed->FijarCabecera(QStringLiteral("Tipo"), ordinario);
            }
        }
    }
    return PrepararCobro(*ed, cobro);
}
