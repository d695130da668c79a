#pragma once
// The records an article travels in: the article itself, one input of a bill of materials and a
// decoded composite barcode, with their clear procedures.
//
// As with the shared records, every member starts empty, so `TRArticulo{}` is the cleared record.
// Text fields keep the width of the record (kTextosRArticulo); the article table holds some of
// them in fewer characters (kColumnasTextoArticulos), and the storage procedures cut to the
// narrower of the two before they write.

#include "Registros.h"
#include "qmkRConj.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>

struct TRArticulo {
    int IdArticulo = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    QString Codigo;
    QString CodigoExtenso;
    QString Descripcion;
    quint8 TipoArticulo = 0;
    int IdArtBase = 0;
    int IdMarca = 0;
    QString Modelo;
    int Color = 0;
    QString UbicacionFisica;
    QString CodListaPrecios;
    double CostoUltimaCompra = 0;
    double PrecioVenta1 = 0;
    double PrecioVenta2 = 0;
    double PrecioVenta3 = 0;
    double PrecioVenta4 = 0;
    double CostoPromedio = 0;
    double PrecioVenta5 = 0;
    double PrecioVenta6 = 0;
    double Precios9 = 0;
    QDate FechaAlta;
    QDate FechaUltimoCambio;
    QDate FechaUltimaCompra;
    QDate FechaUltimaOperacion;
    QDate FechaCambioPrecio;
    bool ManejaStock = false;
    QDate FechaStockInvent;
    double StockMinimo1 = 0;
    double StockInventario = 0;
    double StockMaximo = 0;
    bool EstaEnLista = false;
    bool EsTitulo = false;
    quint16 Rubro = 0;
    QChar RubroComision;
    QChar RubroDescuento;
    bool SaltaPagEnLista = false;
    double Recargos1 = 0;
    double Recargos2 = 0;
    double Recargos3 = 0;
    double Recargos4 = 0;
    double Recargos5 = 0;
    double Recargos6 = 0;
    double Recargos7 = 0;
    double Recargos8 = 0;
    double Recargos9 = 0;
    double Recargos10 = 0;
    quint8 IdUnidad = 0;
    QString Unidades;
    QChar Divisa;
    bool EsArticuloImportado = false;
    QString Origen;
    int IdUltDespacho = 0;
    QString Despacho;
    QString DescripcionAdicional1;
    QString DescripcionAdicional2;
    QString DescripcionAdicional3;
    double GravadoIVA = 0;
    int CodActividadAfip = 0;
    int Id_UltProveedor = 0;
    QString CodUltProveedor;
    QString NomUltProveedor;
    double ImpIntFijo = 0;
    double ImpIntPorc = 0;
    double RetUnitFija = 0;
    double Peso = 0;
    // Read from the table, never written by the article storage.
    bool RecargoPorPorcetaje = false;
    bool RecargoSobreTotalFinal = false;
    double Porcentaje = 0;
    bool Descriptivo = false;
    double Volumen = 0;
    bool SoloAPedido = false;
    quint8 TipoPadre = 0;
    QString CodigoTablaGeneradora;
    QString CuentaContable;
    QChar TipoCuentaContable;
    bool EsOferta = false;
    bool EsPVenta = false;
    bool EsPCompra = false;
    quint8 IdTasaIva = 0;
    double PorcentajeAlicuotaIVA = 0;
    // Kept in memory only: the screens mark a record whose sale price was edited.
    bool PrecioVentaCambiado = false;
    double CantidadXPaquete = 0;
    double DescuentoFijo = 0;
    bool UsaLotes = false;
    bool UsaSeries = false;
    // Read from the table, never written by the article storage.
    bool TieneMensaje = false;
    quint8 Estado = 0;

    friend bool operator==(const TRArticulo&, const TRArticulo&) = default;
};

// Widths of the record's text fields.
inline constexpr TextoFijo<TRArticulo> kTextosRArticulo[] = {
    { &TRArticulo::Codigo, 20 },
    { &TRArticulo::CodigoExtenso, 20 },
    { &TRArticulo::Descripcion, 120 },
    { &TRArticulo::Modelo, 40 },
    { &TRArticulo::UbicacionFisica, 40 },
    { &TRArticulo::CodListaPrecios, 10 },
    { &TRArticulo::Unidades, 10 },
    { &TRArticulo::Origen, 25 },
    { &TRArticulo::Despacho, 25 },
    { &TRArticulo::DescripcionAdicional1, 80 },
    { &TRArticulo::DescripcionAdicional2, 40 },
    { &TRArticulo::DescripcionAdicional3, 40 },
    { &TRArticulo::CodUltProveedor, 10 },
    { &TRArticulo::NomUltProveedor, 40 },
    { &TRArticulo::CodigoTablaGeneradora, 20 },
    { &TRArticulo::CuentaContable, 10 },
};

// Widths of the same texts in the article table, where they differ from the record's or not.
inline constexpr TextoFijo<TRArticulo> kColumnasTextoArticulos[] = {
    { &TRArticulo::Codigo, 20 },
    { &TRArticulo::CodigoExtenso, 20 },
    { &TRArticulo::Descripcion, 80 },
    { &TRArticulo::Modelo, 40 },
    { &TRArticulo::UbicacionFisica, 40 },
    { &TRArticulo::CodListaPrecios, 10 },
    { &TRArticulo::Unidades, 10 },
    { &TRArticulo::Origen, 25 },
    { &TRArticulo::Despacho, 25 },
    { &TRArticulo::DescripcionAdicional1, 40 },
    { &TRArticulo::DescripcionAdicional2, 40 },
    { &TRArticulo::DescripcionAdicional3, 40 },
    { &TRArticulo::CodUltProveedor, 10 },
    { &TRArticulo::NomUltProveedor, 60 },
    { &TRArticulo::CodigoTablaGeneradora, 20 },
    { &TRArticulo::CuentaContable, 10 },
};

// One input of a bill of materials.
struct TRInsumo {
    int IdInsumo = 0;
    qint64 IdEntidad = 0;
    int IdArticulo = 0;
    int IdArtInsumo = 0;
    bool TieneInsumos = false;
    double Cantidad = 0;
    double CostoUnit = 0;
    double CostoXCantidad = 0;
    QString Orden;
    quint8 Nivel = 0;
    quint16 IdUsuario = 0;
    quint8 Estado = 0;

    friend bool operator==(const TRInsumo&, const TRInsumo&) = default;
};

inline constexpr TextoFijo<TRInsumo> kTextosRInsumo[] = {
    { &TRInsumo::Orden, 80 },
};

using TARInsumos = std::array<TRInsumo, 255>;

// A composite barcode taken apart.
struct TRCodArtCompuesto {
    quint8 PrimerCharPais = 0;
    QString Codigo;
    double Cantidad = 0;
    double Precio = 0;
    quint8 UnidadMedida = 0;

    friend bool operator==(const TRCodArtCompuesto&, const TRCodArtCompuesto&) = default;
};

inline constexpr TextoFijo<TRCodArtCompuesto> kTextosRCodArtCompuesto[] = {
    { &TRCodArtCompuesto::Codigo, 20 },
};

enum TArticulosOrdenadosX {
    ArtOrdXId,
    ArtOrdXCodigo,
    ArtOrdXCodigoExt,
    ArtOrdXDescripcion,
    ArtOrdXMayorImporte,
    ArtOrdXOrden
};

void LimpiaRArticulo(TRArticulo& r);
void LimpiaRInsumo(TRInsumo& r);
void LimpiaARInsumos(TARInsumos& a);
void LimpiaRCodArtCompuesto(TRCodArtCompuesto& r);

// Copies the whole source into the destination only when the source is an article (an id and a
// code); otherwise the destination stays as it was.
void AsignaArticulo(const TRArticulo& origen, TRArticulo& destino);

// Cuts every text field to the record's width.
void CortaTextos(TRArticulo& r);
void CortaTextos(TRInsumo& r);
void CortaTextos(TRCodArtCompuesto& r);
