#pragma once
// Price lists: the stored definitions (ListasPrecios) from which a printed list or a sheet of price
// labels is made, the rule that turns an article's stored price into the price a list shows, the
// rows of a printed list (grouped by set, category and brand) and the label printing.
//
// Statements run on the program's connection through ConsultaSQL (owner "DtModListasPrecios"); a
// failure is reported there and the procedure answers false or its empty value.

#include "RegistrosArticulos.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <functional>

class QSqlQueryModel;

inline constexpr quint8 kListaStandard = 1;
inline constexpr quint8 kListaEtiquetas = 2;

namespace GanchosListasPrecios {
// The amount in one currency expressed in another (treasury). Empty: amounts are not converted.
extern std::function<double(QChar desde, QChar hacia, double importe)> convertirDivisa;
} // namespace GanchosListasPrecios

// What the label printing needs of the label print forms (document printing). Empty slots: nothing
// is printed.
namespace GanchosEtiquetasPrecios {
// Loads label form n of the default forms folder; true when it was loaded.
extern std::function<bool(quint8 formulario)> cargaFormularioEtiqueta;
// Labels per page and characters kept of the description and brand texts, as the loaded form says.
extern std::function<quint8()> etiquetasPorHoja;
extern std::function<quint8()> largoTextosEtiqueta;
extern std::function<void()> limpiaValoresFormulario;
extern std::function<bool(const QString& nombre, int indice, const QVariant& valor, quint8 decimales)>
    setVariableFormulario;
// Prints the loaded form with that title on the workstation's report printer 1, one copy, no
// preview.
extern std::function<void(const QString& titulo)> imprimeFormulario;
// Forgets the loaded form and its file name.
extern std::function<void()> descargaFormulario;
// The article-label print: title, the table holding the articles, their ids joined by ",".
extern std::function<void(const QString& titulo, const QString& tabla, const QString& ids)>
    imprimeEtiquetasArticulos;
} // namespace GanchosEtiquetasPrecios

struct TRListaPrecio {
    int IdListaPrecio = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    quint8 TipoLista = kListaStandard;
    QString Titulo;
    QString Rubros;
    int IdMarca = 0;
    bool IncluyeTitulos = false;
    std::array<QString, 4> PrecioColEqEnArticulos;
    std::array<QString, 4> TituloCol;
    std::array<bool, 4> ColActiva { true, false, false, false };
    double RecargoLista = 0;
    bool PreciosConIva = false;
    bool PreciosConImpuestos = false;
    int DigitosSig = 0;
    QChar DivisaListado = u'P';
    QString MensajeInf1;
    QString MensajeInf2;
    QDateTime FechaUltImp;
    int FuenteTamanio = 8;
    bool CodigoExtenso = false;
    bool EncuadraDetalle = false;
    bool AgrupaXConjYRubros = false;
    bool AgrupaXMarca = false;
    bool SoloOfertas = false;
    bool EnfatizaOfertas = false;
    QDate SoloConPreciosModifDesde;
    bool ImprimeArtsConPrecioCero = true;
    int IdConjunto = 0;
    bool ImprimeMarcas = false;
    quint8 NroEtiFomrsIni = 1;
    bool SoloProductosConStock = false;
    int Estado = 20;

    bool operator==(const TRListaPrecio&) const = default;
};

// The table's defaults.
void LimpiaRListaPrecio(TRListaPrecio& r);
// A new list of the active own company and branch: "Lista de precio Público", one active column
// "Público" from PrecioVenta1, pesos, without VAT, the own company's all-articles set, "0-2047".
void NuevaListaPrecio(TRListaPrecio& r);
bool LeerListaPrecio(int idListaPrecio, TRListaPrecio& r);
// Inserts the list when its id is 0 (the id comes back in the record) or writes every column of
// its row. Texts are cut to their columns.
bool GrabarListaPrecio(TRListaPrecio& r);
bool EliminarListaPrecio(int idListaPrecio);
// The brand filter is cleared and saved at once (the definition dialog's clear button).
bool QuitarMarcaListaPrecio(int idListaPrecio);
// Every list of the session user's scope, of that type unless it is 0.
bool AbrirListasPrecios(QSqlQueryModel* modelo, quint8 tipoLista);
// Stamps today's date as the last printing of the list.
bool MarcarImpresionListaPrecio(int idListaPrecio);

// Look-ups of the definition dialog: key and shown text.
struct TOpcionLista {
    QVariant clave;
    QString nombre;
    QString rubros; // sets: their category range
    int codigo = 0; // sets: their code
};
QList<TOpcionLista> DivisasListaPrecio();
QList<TOpcionLista> TiposPrecioListaPrecio();
QList<TOpcionLista> MarcasListaPrecio();
QList<TOpcionLista> ConjuntosListaPrecio();

// What the list-price rule reads of an article.
struct TArticuloPrecioLista {
    QChar Divisa = u'P';
    double GravadoIVA = 100;
    double PorcentajeAlicuotaIVA = 21;
    double ImpIntFijo = 0;
    double ImpIntPorc = 0;
    double RetunitFija = 0;
};

// A stored price as the list shows it: the list's surcharge, VAT on the taxed share when the list
// shows prices with VAT, internal taxes and the unit retention when it shows them and they are
// asked for, then from the article's currency into the list's (an empty code is pesos).
double PrecioDeLista(double precio, const TArticuloPrecioLista& articulo, const TRListaPrecio& lista,
    bool conImpuestosInternos, const std::function<double(QChar, QChar, double)>& convertirDivisa);

// The title line with its order suffix and date, and the subtitle line of a printed list.
QString TituloListaDePrecios(const TRListaPrecio& lista, TArticulosOrdenadosX orden);
QString SubtituloListaDePrecios(const TRListaPrecio& lista);

// One article row of a printed list with the groups it belongs to. Group keys are 0 when the list
// does not group that way.
struct TFilaListaPrecio {
    int idConjunto = 0;
    QString conjunto; // "code  name"
    int claveRubro = -1;
    int codRubro = 0;
    QString nombreRubro;
    QString claveMarca;
    QString marcaGrupo;
    QString codigo;
    QString descripcion;
    QString marca;
    std::array<QString, 4> precios;
    bool negrita = false;
    int numero = 0; // 1, 2 … within its group (the whole list when ungrouped)
};

// The rows of a Standard list in print order. False on a database failure. Without grouping the
// rows are those of the list's categories; grouped, they follow the sets (the all-articles set
// left out, only the list's own set when it names one), their categories and, within them or
// alone, the brands by name.
bool FilasListaDePrecios(const TRListaPrecio& lista, TArticulosOrdenadosX orden, QList<TFilaListaPrecio>& filas);

// Prints the labels of a list of type 2: from the list's filters, or one label per unit of each
// line of the document when one is given. False when nothing was printed.
bool ImprimirEtiquetasListaDePrecios(int idListaPrecio, TArticulosOrdenadosX orden, int idComprobante);
