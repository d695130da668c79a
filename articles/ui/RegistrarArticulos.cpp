/*
 * Fills the hook slots and the screen registry through which other parts of the program open the
 * article screens without including their headers. RegistrarArticulos is the entry point: it runs
 * the group functions and the registrars of neighbouring files and sets the remaining hooks
 * itself. Nothing opens at registration; the lambdas run when a caller invokes them, capture
 * nothing and consult shared state such as DtMod at that moment. They mostly adapt arguments: a
 * registry entry takes one QVariant, and those whose screen has no result to report answer false.
 */
#include "RegistrarArticulos.h"

#include "Acciones.h"
#include "ActualPrecios.h"
#include "ActualPreciosABM.h"
#include "ArticulosArchivo.h"
#include "ArticulosCambiaRubro.h"
#include "ArticulosABM.h"
#include "ArticulosCodigo.h"
#include "ArticulosMarcasABM.h"
#include "ArticulosMuestra.h"
#include "ArticulosMuestraMovDeArticulo.h"
#include "ArticulosRptArticulos.h"
#include "CopiaArticulo.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DepositosABM.h"
#include "EmpresasABM.h"
#include "EtiquetasArticulos.h"
#include "ListaDePreciosEspeciales.h"
#include "ListaDePreciosFormatos.h"
#include "GanchosOperaciones.h"
#include "MarcaMapaSucursal.h"
#include "MemoDlg.h"
#include "PantallasArticulos.h"
#include "RubrosArticulos.h"
#include "RegistrarLotesVehiculos.h"
#include "RegistrarMaestrosArticulos.h"
#include "PantallasArticulosConsultas.h"
#include "StockArticulos.h"
#include "SucursalesConf.h"
#include "ToolsCambiaCodigo.h"
#include "ToolsCambiaCosto.h"
#include "qmkGoogleMaps.h"
#include "qmkMensajes.h"

namespace {

// The price type handed to both article browsers below.
constexpr quint8 kTipoPrecioPublico = 2;
// The article type the multiple selection falls back to when its caller names none.
constexpr quint8 kTipoArticuloBase = 5;

// The master screen, the browser and the code dialog, as the main window and other screens reach
// them.
void RegistrarBuscadoresArticulos()
{
    // The variant carries the article id; one that is empty or not a number converts to 0.
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosABM"),
        [](const QVariant& id) { return AbrirArticulosABM(id.toInt()); });
    // Opens the browser just for viewing: the article picked stays in the local record and is
    // dropped.
    GanchosOperaciones::AbrirArticulosMuestra = [](const QString& rubrosPermitidos) {
        TRArticulo a;
        AbrirArticulosMuestra(ArtOrdXDescripcion, kTipoPrecioPublico, rubrosPermitidos, TSOBTiposArticulos {}, true,
            true, true, a);
    };
    // The browser answers the picks as comma-separated text, which is turned into numbers here;
    // "12,,40" gives 12 and 40. The ids are cleared first and the text is parsed whatever the
    // modal result, so callers should go by the returned value.
    GanchosOperaciones::AbrirArticulosMuestraMultiSel = [](int tipoArticulo, QList<qint64>& ids) {
        ids.clear();
        QString lista;
        TSOBTiposArticulos tipos;
        // Zero or a negative type means none was given, and the set then holds kTipoArticuloBase
        // alone.
        tipos.incluir(tipoArticulo > 0 ? tipoArticulo : kTipoArticuloBase);
        const int r = AbrirArticulosMuestraMultiSel(
            ArtOrdXDescripcion, kTipoPrecioPublico, QString(), tipos, true, true, true, lista);
        for (const QString& id : lista.split(u',', Qt::SkipEmptyParts))
            ids << id.toLongLong();
        return r;
    };
    GanchosOperaciones::ElegirArticulo = [](const QString& titulo, qint64& idArticulo, QString& codigo) {
        TRArticulo a;
        LimpiaRArticulo(a);
        const int r = AbrirArticulosCodigo(titulo, a);
        // The caller's id and code are written only on OK; after a cancel they keep the values
        // they had.
        if (r == mrOk) {
            idArticulo = a.IdArticulo;
            codigo = a.Codigo;
        }
        return r;
    };
}

// Price lists, special price lists and article labels, from the main window and the company
// master screen.
void RegistrarListasDePrecios()
{
    // Mode 0 edits the lists and prints by description, 1 prints by code, 2 by description.
    RegistroPantallas::Registrar(QStringLiteral("AbrirListaDePreciosFormatos"), [](const QVariant& modo) {
        // An empty variant converts to 0 and so opens the lists for editing. Any value other than
        // 0 and 1 behaves as 2.
        const int m = modo.toInt();
        int idLista = 0;
        AbrirListaDePreciosFormatos(m == 0, m == 1 ? ArtOrdXCodigo : ArtOrdXDescripcion, 0, 0, idLista);
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirListaDePreciosEspeciales"), [](const QVariant&) {
        qint64 idLista = 0;
        AbrirListaDePreciosEspeciales(0, idLista);
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirEtiquetasArticulos"), [](const QVariant&) {
        AbrirEtiquetasArticulos();
        return false;
    });
    // Unlike the registry entry, which passes 0 and drops the list, this passes the company's id
    // and hands the chosen list back to the caller.
    GanchosEmpresasABM::abrirListaDePreciosEspeciales
        = [](const TREmpresa& e, qint64& idLista) { return AbrirListaDePreciosEspeciales(e.IdEmpresa, idLista); };
}

// The general price update and its batches, the history reassignment tools and the articles
// file, from the main window's administrative tasks.
void RegistrarTareasArticulos()
{
    namespace R = RegistroPantallas;
    // The answer is true only if the dialog closed with mrOk; the other entries here that compare
    // with mrOk follow the same rule.
    R::Registrar(QStringLiteral("AbrirActualPreciosABM"), [](const QVariant&) { return AbrirActualPreciosABM() == mrOk; });
    R::Registrar(QStringLiteral("AbrirArticulosCambiaRubro"),
        [](const QVariant&) { return AbrirArticulosCambiaRubro() == mrOk; });
    // Mode 0 an article, 1 a company.
    R::Registrar(QStringLiteral("AbrirToolsCambiaCodigo"),
        [](const QVariant& modo) { return AbrirToolsCambiaCodigo(modo.toInt() == 1) == mrOk; });
    R::Registrar(QStringLiteral("AbrirToolsCambiaCosto"), [](const QVariant&) { return AbrirToolsCambiaCosto() == mrOk; });
    R::Registrar(QStringLiteral("ExportarArticulos"), [](const QVariant&) {
        ExportarArticulos();
        return false;
    });
    R::Registrar(QStringLiteral("ImportarArticulos"), [](const QVariant&) {
        ImportarArticulos();
        return false;
    });
    GanchosActualPrecios::abrirArticulo = [](int idArticulo) { AbrirArticulosABM(idArticulo); };
}

} // namespace

// Has to run before the screens and hooks are used, since an entry looked up earlier would not be
// there yet.
void RegistrarArticulos()
{
    RegistrarTareasArticulos();
    RegistrarListasDePrecios();
    RegistrarPantallasArticulos();
    RegistrarPantallasArticulosConsultas();
    GanchosOperaciones::CopiaDatosArticulo = CopiaDatosArticulo;
    // The warehouse on the map, after the active branch.
    GanchosDepositosABM::mostrarMapa = [](const QString& titulo, const QSqlRecord& r) {
        TRGoogleMapsMark inicial;
        TARGoogleMapsMarks marcas;
        // Resets the starting mark and the list together before either is filled; the branch then
        // goes into inicial and the warehouse is the one entry of marcas.
        LimpiarGoogleMapsMarks(inicial, marcas);
        MarcaSucursalActiva(inicial, true);
        TRGoogleMapsMark deposito;
        deposito.Titulo = r.value(QStringLiteral("Nombre")).toString().left(120);
        // Street and number are joined with a space and cut to 120 characters: "Mitre" and "250"
        // give "Mitre 250". A null field reads as empty text, so without a number the space
        // remains at the end.
        deposito.Direccion = (r.value(QStringLiteral("Calle")).toString() + u' ' + r.value(QStringLiteral("Numero")).toString())
                                 .left(120);
        deposito.Localidad = r.value(QStringLiteral("Localidad")).toString().left(60);
        deposito.Provincia = r.value(QStringLiteral("Provincia")).toString().left(60);
        // The country is fixed here, not taken from the record.
        deposito.Pais = QStringLiteral("Argentina");
        marcas << deposito;
        AbrirQmkGoogleMaps(titulo, inicial, marcas);
    };
    GanchosOperaciones::ImprimirArticulosRptArticulos
        = [](quint8 tipoPrecio, const QString& rubrosIn, bool conCosto, bool porCodigo) {
              // The report prices by the type in use, so the chosen one becomes it.
              if (DtMod)
                  DtMod->UbicarTipoPrecio(tipoPrecio);
              // The hook asks whether to order by code while the report's first argument is the
              // opposite, hence the negation. The hook carries a single category text, so it fills
              // both of the last arguments.
              ImprimirArticulosRptArticulos(!porCodigo, conCosto, rubrosIn, rubrosIn);
          };
    // The list report's brand filter: the brand picker; "Sin Marca" lists every brand.
    GanchosRptArticulos::elegirMarca = [](int& idMarca, QString& nombre) {
        // The brand dialog works with a quint16 and the hook with an int, so the id passes through
        // this local. A cancel or an id of 0 answers false and leaves the caller's brand
        // untouched.
        quint16 id = 0;
        if (AbrirArticulosMarcasABM(false, id) != mrOk || id == 0)
            return false;
        idMarca = id;
        GetNombreMarca(idMarca, nombre);
        return true;
    };
    GanchosOperaciones::AbrirArticulosMuestraMovDeArticulo = [](qint64 idArticulo) {
        TRArticulo a;
        // The hook receives just an id while the screen wants the whole article; when the read
        // fails, nothing opens.
        if (LeerArticulo(LeerArtXId, idArticulo, a))
            AbrirArticulosMuestraMovDeArticulo(a);
    };
    GanchosOperaciones::AbrirRubrosDeArticulos
        = [](QString& rubrosIn, QString& rubrosRango) { return AbrirRubrosDeArticulos(rubrosIn, rubrosRango); };
    RegistrarMaestrosArticulos();
    RegistrarBuscadoresArticulos();
    RegistrarLotesVehiculos();
    GanchosSelectores::elegirDeposito
        = [](const QString& titulo, int& idDeposito) { return AbrirDepositosABM(titulo, false, idDeposito); };
    // The stock per warehouse of an article, read-only in the memo dialog.
    GanchosStockArticulos::mostrarTexto = [](const QString& titulo, const QString& texto) {
        // The dialog is given a copy because the hook's text is const; whatever happens to the
        // copy is dropped.
        QString copia = texto;
        AbrirMemoDlg(titulo, true, copia);
    };
}
