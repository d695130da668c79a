#include "EditorFacturador.h"

#include "Acciones.h"
#include "ComprobanteTmp.h"
#include "DtMod.h"
#include "GanchosFacturacion.h"
#include "LecturasEnCache.h"
#include "RenglonesFacturador.h"
#include "TiposComprobantes.h"
#include "TiposFacturador.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"

namespace {

TEditorFacturador* g_abierto = nullptr;

} // namespace

TEditorFacturador* FacturadorAbierto()
{
    return g_abierto;
}

TEditorFacturador* FacturadorConBorrador()
{
    return g_abierto && g_abierto->IdCompTmp != 0 ? g_abierto : nullptr;
}

TEditorFacturador::TEditorFacturador(TFacturador tipo, QSqlDatabase db)
    : TipoFacturador(tipo)
    , m_db(db.isValid() ? db : Ganchos::Conexion())
{
    EsCompra = SFCompras.contiene(tipo);
    EsConcepto = SFConceptos.contiene(tipo);
    EsImprimible = SFImprimibles.contiene(tipo);
    EsMovIntStk = SFMovIntStk.contiene(tipo);
    if (!g_abierto)
        g_abierto = this;
}

TEditorFacturador::~TEditorFacturador()
{
    if (g_abierto == this)
        g_abierto = nullptr;
}

void TEditorFacturador::setInteraccion(std::unique_ptr<TInteraccionFacturador> interaccion)
{
    m_interaccion = std::move(interaccion);
}

TInteraccionFacturador* TEditorFacturador::interaccion() const
{
    if (!MuestraDlgs)
        return nullptr;
    // An editor that may show dialogs asks through the program's own unless it was given others,
    // also when its window is not shown (a caller's document finished silently still asks the
    // payment condition).
    if (!m_interaccion && GanchosFacturacion::crearInteraccion)
        m_interaccion.reset(GanchosFacturacion::crearInteraccion());
    return m_interaccion.get();
}

void TEditorFacturador::procesarColumnaRenglon()
{
    if (m_grilla)
        m_grilla->procesarColumnaRenglon();
    else
        ::ProcesarColumnaRenglon();
}

bool TEditorFacturador::esUltimaColumna() const
{
    return !m_grilla || m_grilla->esUltimaColumna();
}

void TEditorFacturador::leerSucursal()
{
    if (!HayConexionDtMod())
        return;
    // The branch's row, read once for a batch of documents.
    LecturaRecordada(TAlcanceLectura::Corrida, QStringLiteral("Sucursal %1").arg(GetIdSucursalActiva()), [] {
        DtMod->RefrescaSucursal();
        return QVariant(true);
    });
    CDP = DtMod->SucursalInt(QStringLiteral("DecimalesPrecios"));
    CDU = DtMod->SucursalInt(QStringLiteral("DecimalesUnidades"));
    CDZ = DtMod->SucursalInt(QStringLiteral("DecimalesPiezas"));
    BajaStockSoloConRemito = !EsCompra && DtMod->SucursalBool(QStringLiteral("BajaStockSoloConRemito"));
    DivisaAlFact = DivisaSucursalFacturador();
}

bool TEditorFacturador::BorraTmpVencidos()
{
    TRPurgaComprobantesTmp purga;
    purga.CobroMixto = HayConexionDtMod() && DtMod->SucursalBool(QStringLiteral("UsaCobroMixtoAlFacturar"));
    purga.Vehiculos = UsaVehiculos();
    purga.Importador = UsaImportador();
    return ::BorraTmpVencidos(m_db, purga);
}

bool TEditorFacturador::CreaComprobanteTmp()
{
    TasaIVAGeneral = GetPorcIVA(5) / 100;
    TRComprobanteTmpNuevo nuevo;
    nuevo.IdEntidad = GetIdEntidadActiva();
    nuevo.IdSucursal = GetIdSucursalActiva();
    if (HayConexionDtMod()) {
        nuevo.FConIVAIncluido = DtMod->SucursalBool(QStringLiteral("EditarArticulosPrecioFinal"));
        nuevo.PrecioSeleccionado = DtMod->SucursalInt(QStringLiteral("PrecioFactCliente"));
    }
    nuevo.AfectoStock = SFArticulos.contiene(TipoFacturador);
    nuevo.Responsable = Ganchos::UsuarioActivo();
    IdCompTmp = ::CreaComprobanteTmp(m_db, nuevo);
    if (IdCompTmp == 0)
        return false;
    if (EsCompra)
        RecreaCompsDocTmp(m_db);
    return true;
}

bool TEditorFacturador::EstampaComprobanteTmp()
{
    return ::EstampaComprobanteTmp(m_db, IdCompTmp);
}

bool TEditorFacturador::InicFacturador()
{
    leerSucursal();
    IdCompTmp = 0;
    IdCompEdit = 0;
    IdCompOri = 0;
    IdRenglonActual = 0;
    CotizacionDivisaEq = 0;
    CantidadTmpByLoop = 0;
    InicializoComp = false;
    EsEdit = false;
    ShowForm = true;
    EsFacturadorXParametro = false;
    Art = TRArticulo {};
    Emp = TREmpresa {};
    EsCompra = SFCompras.contiene(TipoFacturador);
    EsConcepto = SFConceptos.contiene(TipoFacturador);
    EsImprimible = SFImprimibles.contiene(TipoFacturador);
    EsMovIntStk = SFMovIntStk.contiene(TipoFacturador);
    YaAplicoRecargo = false;
    ProcesandoComprobanteBase = false;
    EstaUsandoArtsByLoop = false;
    EsFacturacionAgrupadaDeRemitos = false;
    ColumnasSoloLectura.clear();
    MuestraDlgs = true;
    IdDespachoUnico = 0;
    IdArtCheque = 0;
    AChequesRech.clear();
    CanceloAutorizFE = false;
    NumeroDespachoUnico.clear();
    ModeloInic = 0;
    ValorLmtMax = 0;
    ValorLmtMin = 0;
    EsWS = false;
    ESWSFex = false;
    EsFiscal = false;
    EsImp = false;
    EsMiPyME = false;
    PerEditarDescrip = true;
    PerEditarPrecio = true;
    TextoVendedor.clear();
    TextoEstado.clear();
    ProxRemito.clear();
    const bool hayDtMod = HayConexionDtMod();
    SoloItemsExistentes = EsMovIntStk || (hayDtMod && !DtMod->SucursalBool(QStringLiteral("PermiteFacturarSinCodigo")));
    UsaPaquetes = !EsCompra && SFArticulos.contiene(TipoFacturador) && hayDtMod
        && DtMod->SucursalBool(QStringLiteral("ImprimePaquetesEnFactura"));
    IdPtoVtaDef = EsConcepto ? GetIdPtoVtaDefaultFacturacionGralServicios() : GetIdPtoVtaDefaultFacturacionGral();
    if (const int gral = hayDtMod ? DtMod->SucursalInt(QStringLiteral("Id_PtoVtaGralDef")) : 0; gral != 0)
        IdPtoVtaDef = gral;
    DescuentoCompuestoEnDetalle = EsCompra && LeerIniSI(SeccionIni(), QStringLiteral("DescuentoCompuestoEnDetalle"));
    Titulo = TituloFacturador(
        TipoFacturador, LecturaRecordada(TAlcanceLectura::Corrida, QStringLiteral("NombreTipoComp 25"), [] {
            return QVariant(GetNombreTipoComp(25));
        }).toString());
    // The expired drafts of every workstation are purged by an editor opened on its own; one opened
    // inside a caller's transaction (a document saved for another subsystem, once per document of a
    // batch) leaves them: the purge scans the whole draft tables and would hold their rows until
    // the caller commits.
    if (!TransaccionSQL::abierta(m_db))
        BorraTmpVencidos();
    return CreaComprobanteTmp();
}
