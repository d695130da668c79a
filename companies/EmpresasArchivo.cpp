#include "EmpresasArchivo.h"

#include "ArchivoTabla.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "RegistroBinario.h"
#include "qmkMensajes.h"

#include <QFile>

namespace GanchosEmpresasArchivo {
std::function<QString(const QString&, const QString&, const QString&)> elegirArchivoGuardar;
std::function<QString(const QString&, const QString&, const QString&)> elegirArchivoAbrir;
std::function<void(const QString&, int, int)> progreso;
std::function<void()> ocultarProgreso;
} // namespace GanchosEmpresasArchivo

namespace {

const QString kPropietario = QStringLiteral("DtModEmpresas");
const QString kTablaCopia = QStringLiteral("TMPEMP");
const QString kFiltro = QStringLiteral("Archivo de exportación(*.NXE)|*.NXE");
const QString kPropuesto = QStringLiteral("Empresas.nxe");
const QString kErrorArchivo = QStringLiteral("Error en archivo de Empresas.");

void progreso(const QString& texto, int posicion, int fin)
{
    if (GanchosEmpresasArchivo::progreso)
        GanchosEmpresasArchivo::progreso(texto, posicion, fin);
}

void ocultarProgreso()
{
    if (GanchosEmpresasArchivo::ocultarProgreso)
        GanchosEmpresasArchivo::ocultarProgreso();
}

// Every field of the record with its offset, once, for both directions.
template <class V, class E> void campos(V& v, E& e)
{
    v.i32(0, e.IdEmpresa);
    v.i64(8, e.IdEntidad);
    v.u8(16, e.IdSucursal);
    v.texto(17, 10, e.Codigo);
    v.texto(28, 120, e.Nombre);
    v.texto(149, 60, e.Direccion);
    v.texto(210, 80, e.Expreso);
    v.u8(291, e.CodigoProvincia);
    v.texto(292, 20, e.Provincia);
    v.texto(313, 60, e.Localidad);
    v.texto(374, 20, e.Telefono);
    v.texto(395, 20, e.Telefono2);
    v.texto(416, 20, e.Telefono3);
    v.texto(437, 20, e.Telefono4);
    v.texto(458, 8, e.CodPostal);
    v.texto(467, 60, e.Contacto);
    v.texto(528, 60, e.Contacto2);
    v.texto(589, 60, e.Contacto3);
    v.texto(650, 60, e.Contacto4);
    v.f64(712, e.PorcComisionVenta);
    v.f64(720, e.Recargo);
    v.u8(728, e.Lista);
    v.i32(732, e.IdListaEspecial);
    v.u8(736, e.CodCondIVA);
    v.u8(737, e.IdCondPago);
    v.u8(738, e.TipoDocumento);
    v.texto(739, 20, e.CUIT);
    v.i32(760, e.Id_Cobrador);
    v.texto(764, 10, e.Cod_Cobrador);
    v.texto(775, 30, e.CodigoParaElCliente);
    v.caracter(806, e.Clase);
    v.i32(808, e.IdCategoria);
    v.texto(812, 8, e.Descuento);
    v.logico(821, e.CuentaCC);
    v.caracter(822, e.Divisa);
    v.u8(823, e.TipoPrecio);
    v.i32(824, e.Id_Vendedor);
    v.texto(828, 10, e.CodigoVendedor);
    v.f64(840, e.PorcComisionVendedor);
    v.fecha(848, e.FechaCreacion);
    v.fecha(856, e.FechaUltimaOper);
    v.fecha(864, e.FechaCambioDatos);
    v.logico(872, e.TieneMensaje);
    v.f64(880, e.ComisionCobrador);
    v.i32(888, e.Id_Garante);
    v.texto(892, 10, e.Cod_Garante);
    v.texto(903, 20, e.Rubro);
    v.f64(928, e.LimiteCtaCte);
    v.u8(936, e.TIngBrutos);
    v.texto(937, 15, e.NroIngBrutos);
    v.texto(953, 15, e.FAX);
    v.texto(969, 30, e.Horario);
    v.f64(1000, e.Interes);
    v.i32(1008, e.Id_Transporte);
    v.texto(1012, 10, e.Cod_Transporte);
    v.f64(1024, e.SueldoTransporte);
    v.texto(1032, 40, e.Observaciones);
    v.texto(1073, 30, e.Actividad);
    v.texto(1104, 30, e.CuentaBancaria);
    v.texto(1135, 10, e.CodigoZona);
    v.texto(1146, 40, e.NombreFantasia);
    v.texto(1187, 80, e.EMail);
    v.texto(1268, 80, e.EMail2);
    v.texto(1349, 80, e.EMailCC);
    v.texto(1430, 40, e.PaginaWeb);
    v.u16(1472, e.IdPais);
    v.texto(1474, 60, e.Pais);
    v.u8(1535, e.Estado);
    v.f64(1536, e.SaldoCtaCteTMP);
}

bool hayModulo()
{
    return DtModEmpresas && HayConexionDtMod();
}

// Tables whose rows name a company by id, with the columns that do.
struct TReferencia {
    const char* tabla;
    const char* columnas;
};

const TReferencia kReferencias[] = {
    { "Facturas", "Id_Empresa" },
    { "Ventas", "Id_Empresa,Id_Proveedor" },
    { "CCEmpre", "Id_Empresa" },
    { "Cheques", "Id_RecibidoDe,Id_EntregadoA" },
    { "Caja", "Id_EmpreOri" },
    { "Proyectos", "Id_Emp1,Id_Emp2,Id_Emp3,Id_Emp4,Id_Emp5,Id_Emp6,Id_Emp7,Id_Emp8,Id_Emp9,Id_Emp10" },
    { "AbonosEmpresas", "Id_Empresa" },
    { "Empresas_Comisiones", "Id_Empresa" },
    { "Empresas_Descuentos", "Id_Empresa" },
    { "Empresas_ConstanciasCUIT", "Id_Empresa" },
    { "Empresas_Documentos", "Id_Empresa" },
    { "Empresas_ExencionesImp", "Id_Empresa" },
    { "Empresas_GeoRef", "Id_Empresa" },
    { "Empresas_Imagenes", "Id_Empresa" },
    { "Empresas_LugaresEntrega", "Id_Empresa" },
    { "Empresas_Mensajes", "Id_Empresa" },
    { "Empresas_MensajesAudio", "Id_Empresa" },
    { "Empresas_PercRet", "Id_Empresa" },
    { "Empresas_Relaciones", "Id_EmpMaestro,Id_EmpDet" },
    { "Empresas_Zonas", "Id_Empresa" },
};

QString sqlHayDatosDeEmpresas()
{
    QStringList existe;
    for (const TReferencia& r : kReferencias) {
        QStringList condiciones;
        for (const QString& c : QString::fromLatin1(r.columnas).split(u','))
            condiciones << u'(' + c + QStringLiteral(" > 0)");
        existe << QStringLiteral("EXISTS(SELECT 1 FROM ") + QLatin1String(r.tabla) + QStringLiteral(" WHERE ")
                + condiciones.join(QStringLiteral(" OR ")) + QStringLiteral(" LIMIT 1)");
    }
    return QStringLiteral("SELECT ") + existe.join(QStringLiteral("\n    OR "))
        + QStringLiteral(" AS Result");
}

const QString kAvisoDatosDeEmpresas
    = QStringLiteral("No es posible importar Empresas: hay comprobantes, movimientos o datos que se refieren "
                     "a las Empresas actuales.");

} // namespace

QByteArray RegistroArchivoEmpresa(const TREmpresa& e)
{
    QByteArray b(kTamRegistroArchivoEmpresa, '\0');
    EscritorRegistro w(b);
    campos(w, e);
    return b;
}

bool LeerRegistroArchivoEmpresa(const QByteArray& registro, TREmpresa& e)
{
    LimpiaREmpresa(e);
    if (registro.size() != kTamRegistroArchivoEmpresa)
        return false;
    LectorRegistro r(registro);
    campos(r, e);
    if (!r.ok())
        LimpiaREmpresa(e);
    return r.ok();
}

bool EscribirArchivoEmpresas(const QString& archivo)
{
    if (!hayModulo())
        return false;
    // One pass over the table in id order: every company of every own company and state.
    return EscribirArchivoTabla(ConexionDtMod(), kPropietario, GetTablaEmpresas(), archivo,
        QStringLiteral("Exportando Empresas "), 1, progreso, [](const auto& escribir) {
            return RecorrerEmpresas([&](const TREmpresa& e) { return escribir(RegistroArchivoEmpresa(e)); });
        });
}

void DescartarTMPEMP()
{
    if (HayConexionDtMod())
        EjecutaSQL(ConexionDtMod(), kPropietario, QStringLiteral("MySptTmp"),
            QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTablaCopia);
}

TCargaEmpresas CargarArchivoEmpresas(const QString& archivo)
{
    if (!hayModulo())
        return TCargaEmpresas::ErrorBase;
    QFile f(archivo);
    // The whole file is checked before a row is loaded: a size that is not a multiple of the record
    // means a cut or foreign file, and none of its records can be trusted.
    if (!f.open(QIODevice::ReadOnly) || f.size() % kTamRegistroArchivoEmpresa != 0) {
        MsjError(kErrorArchivo);
        return TCargaEmpresas::ArchivoDaniado;
    }
    const SentenciasSQL sql(kPropietario, [] { return ConexionDtMod(); });
    // The copy takes the table's own definition, automatic numbering included: the rows keep the
    // file's order in their ids. (A copy made by a SELECT would lose the numbering and the
    // timestamp's default, which the strict mode then refuses.)
    if (!sql.ejecuta(QStringLiteral("MySptTmp"),
            QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTablaCopia + u';')
        || !sql.ejecuta(QStringLiteral("MySptTmp"),
            QStringLiteral("CREATE TEMPORARY TABLE ") + kTablaCopia + QStringLiteral(" LIKE Empresas;"))) {
        DescartarTMPEMP();
        return TCargaEmpresas::ErrorBase;
    }
    SetTablaEmpresas(kTablaCopia);
    TCargaEmpresas resultado = TCargaEmpresas::Cargada;
    const qint64 idEntidad = GetIdEntidadActiva();
    const quint8 idSucursal = quint8(GetIdSucursalActiva());
    // The records go in by batches: one statement each, in file order.
    constexpr int kLote = 500;
    QList<TREmpresa> lote;
    while (resultado == TCargaEmpresas::Cargada && (!f.atEnd() || !lote.isEmpty())) {
        if (!f.atEnd()) {
            TREmpresa e;
            if (!LeerRegistroArchivoEmpresa(f.read(kTamRegistroArchivoEmpresa), e)) {
                resultado = TCargaEmpresas::ArchivoDaniado;
                break;
            }
            e.IdEntidad = idEntidad;
            e.IdSucursal = idSucursal;
            lote << e;
            if (lote.size() < kLote && !f.atEnd())
                continue;
        }
        progreso(QStringLiteral("Importando Empresas..."), 0, 0);
        if (!InsertaEmpresas(lote))
            resultado = TCargaEmpresas::ErrorBase;
        lote.clear();
    }
    RestableceTablaEmpresas();
    if (resultado != TCargaEmpresas::Cargada)
        DescartarTMPEMP();
    if (resultado == TCargaEmpresas::ArchivoDaniado)
        MsjError(kErrorArchivo);
    return resultado;
}

bool HayDatosDeEmpresas()
{
    if (!hayModulo())
        return false;
    return ValorSQL(ConexionDtMod(), sqlHayDatosDeEmpresas(), kPropietario, QStringLiteral("MyQBool"))
        .toBool();
}

bool ReemplazarEmpresasPorTMPEMP()
{
    if (!hayModulo())
        return false;
    bool referidas = false;
    const bool ok = ReemplazarTablaPorCopia(ConexionDtMod(), kPropietario, QStringLiteral("Empresas"),
        QStringLiteral("Id_Empresa"), kTablaCopia, sqlHayDatosDeEmpresas(), referidas);
    if (referidas)
        MsjInfo(kAvisoDatosDeEmpresas);
    return ok;
}

void ExportarEmpresas()
{
    if (!hayModulo())
        return;
    if (ValorSQL(ConexionDtMod(), QStringLiteral("SELECT COUNT(*) AS Result FROM ") + GetTablaEmpresas(),
            kPropietario, QStringLiteral("MyQInt"))
            .toLongLong()
        == 0)
        return;
    if (!GanchosEmpresasArchivo::elegirArchivoGuardar)
        return;
    const QString archivo = GanchosEmpresasArchivo::elegirArchivoGuardar(
        QStringLiteral("Guardar exportación de Empresas"), kFiltro, kPropuesto);
    if (archivo.isEmpty())
        return;
    EscribirArchivoEmpresas(archivo);
    ocultarProgreso();
}

void ImportarEmpresas()
{
    if (!hayModulo())
        return;
    if (HayDatosDeEmpresas()) {
        MsjInfo(kAvisoDatosDeEmpresas);
        return;
    }
    if (!GanchosEmpresasArchivo::elegirArchivoAbrir)
        return;
    const QString archivo = GanchosEmpresasArchivo::elegirArchivoAbrir(
        QStringLiteral("Abrir exportación de Empresas"), kFiltro, kPropuesto);
    if (archivo.isEmpty())
        return;
    progreso(QStringLiteral("Importando Empresas..."), 0, 0);
    const TCargaEmpresas carga = CargarArchivoEmpresas(archivo);
    if (carga != TCargaEmpresas::Cargada) {
        ocultarProgreso();
        return;
    }
    if (!ConfirmaSiNo(QStringLiteral("Esta operación es IRREVERSIBLE, \r"
                                     "eliminará todos los registros de la tabla de Empresas \r"
                                     "y los reemplazará por los registros importados,\r"
                                     "Continua?"))) {
        DescartarTMPEMP();
        ocultarProgreso();
        return;
    }
    const bool ok = ReemplazarEmpresasPorTMPEMP();
    ocultarProgreso();
    if (ok)
        MsjInfo(QStringLiteral("Empresas importadas con éxito."));
}
