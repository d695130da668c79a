#pragma once
// Production orders: the articles to make, each with its bill of materials exploded into a tree
// of inputs, saved as an internal document of type 43 ("Produccion") with one line per article.
// Confirming an article takes its primary inputs out of stock and puts the product in; when no
// article is left pending the order can be finished.
//
// An order is edited on temporary copies of its rows (ProduccionTMP and its four children) on the
// program's connection and written back when saved. Writes that span tables (a new order with its
// document, a deletion, a confirmed article with its stock) are one transaction each.
//
// The documents data layer, the pickers of documents and lines, the viewer and the print are built
// after articles: they arrive through the slots below.

#include "Registros.h"

#include <QSqlRecord>
#include <QString>
#include <functional>

namespace GanchosProduccion {
// ---- Documents ----
// A cleared header numbered for the kind (an empty company); false when no number is given. Joins
// the caller's transaction.
extern std::function<bool(quint8 tipo, TRComprobante& c)> proxNroComprobante;
extern std::function<bool(TRComprobante& c)> insertaComprobante;
// The lines that hold an article, given the document's keys from its header, inserted.
extern std::function<bool(const TRComprobante& cabecera, TARCompDetalle& lineas)> insertaRenglones;
extern std::function<bool(int idComprobante, TRComprobante& c)> leerComprobante;
// "Produ 0001-00000007": the abbreviated kind and the legal number; and the legal number alone.
extern std::function<QString(int idComprobante)> nombreAbrevYNro;
extern std::function<QString(int idComprobante)> nroLegal;
// ---- Screens of documents and printing ----
// The document-line dialog titled as given: true with the chosen article and quantity in the line.
extern std::function<bool(const QString& titulo, TRCompDetalle& linea)> elegirRenglon;
// The document picker titled as given over customer orders (kind 6) not invoiced (state 8).
extern std::function<bool(const QString& titulo, int& idComprobante)> elegirPedido;
extern std::function<void(int idComprobante)> verComprobante;
extern std::function<void(int idComprobante)> imprimeOrdenProduccion;
} // namespace GanchosProduccion

inline constexpr quint8 kTipoComprobanteProduccion = 43;
inline constexpr quint8 kEstadoProdPendiente = 5;
inline constexpr quint8 kEstadoProdProducido = 11;
inline constexpr quint8 kEstadoProdFinalizado = 42;
inline constexpr quint8 kEstadoProdEliminado = 22;
// A document holds 128 lines: an order holds as many articles.
inline constexpr int kMaxArticulosProduccion = 128;

// The list of orders of the scope, newest first; estado 0 for every state.
QString SqlProduccionesDisponibles(quint8 estado);
// Sets 22 on the order and all its rows, in one transaction. Stock and document are left alone.
bool EliminaProduccion(qint64 idProduccion);

enum class TAgregaArticulo { Agregado, Repetido, SinStock, SinInsumos, Completa, Error };
enum class TAsignaPedido { Asignado, YaAsignado, SinArticulosAptos, Excedido, Error };

// One order on the editor: its working copies and the modified flag.
class TProduccionEdicion {
public:
    // Drops and makes the working copies: empty (and a new order row) for 0, else the order's rows.
    bool Preparar(qint64 idProduccion);

    quint8 Modo() const { return m_idProduccion == 0 ? 3 : 2; }
    qint64 IdProduccion() const { return m_idProduccion; }
    bool Modificado() const { return m_modificado; }
    // The order row of the working copy.
    QSqlRecord Orden() const;

    // The queries the screens show.
    static QString SqlArticulos();
    static QString SqlInsumos(int idArticulo);

    void SetFinalidad(quint8 finalidad);
    void SetDeposito(int idDeposito);
    void SetResponsable(qint64 idEmpresa);

    // Adds the line's article with its quantity (2 decimals) and exploded inputs; refusals show
    // their message and change nothing.
    TAgregaArticulo AgregarArticulo(const TRCompDetalle& linea);
    // The order's articles from the customer order's lines, grouped by article; refusals show
    // their message.
    TAsignaPedido AsignarPedido(int idPedido);
    bool CambiarCantidad(int idArticulo, double cantidad);
    bool EliminarArticulo(int idArticulo);
    // The inputs of the article exploded afresh for its quantity.
    bool RefrescarInsumos(int idArticulo);
    // Swaps the article's position with the previous (-1) or next (1) one; the order does not
    // count as modified by that.
    bool Mover(int idArticulo, int sentido);

    // The level-1 cost of the article's inputs.
    double CostoInsumos(int idArticulo) const;
    double CantidadArticulo(int idArticulo) const;
    quint8 EstadoArticulo(int idArticulo) const;
    QList<int> ArticulosPendientes() const;
    // The shortage warning of the article's primary inputs against the stock of the order's
    // warehouse (general stock without one); empty when there is enough.
    QString FaltantesStock(int idArticulo) const;
    // The stock movements of the article in one transaction: one out per primary input, the product
    // in; state 11 on the copy, the stored row and the document's lines. False (nothing kept) when
    // any of it failed or the order's document cannot be read.
    bool ConfirmarArticulo(int idArticulo);
    // Refused ("La producción aun contiene Productos en Estado Pendiente.") while one is pending.
    bool Finalizar();

    // Saves the order: a new one with its numbered document and lines in one transaction, an
    // existing one from the copies. The modified flag is cleared.
    bool Guardar();
    // The description a new order is offered after its first save; stored with FijarDescripcion.
    QString DescripcionPropuesta() const;
    bool FijarDescripcion(const QString& descripcion);

private:
    bool explotar(int idArticulo, double cantidad);
    bool guardarNueva();
    bool guardarExistente();
    qint64 m_idProduccion = 0;
    bool m_modificado = false;
};
