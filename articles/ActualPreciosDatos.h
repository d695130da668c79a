#pragma once
// The general price update and its batches. A batch (ActualPrecios and its rows in
// ActualPreciosDetalle) records, per article, the values of one price update before ("Ant") and
// after ("Pos"). It is prepared in the connection's temporary table PrevPreciosTMP: loaded with
// one INSERT … SELECT from the articles (or from the spreadsheet import's work table), calculated
// with one UPDATE per step, edited, and saved as a batch. Saving never touches the articles;
// applying a batch writes its "Pos" values into them, restoring writes the "Ant" values back.
//
// Statements run through ConsultaSQL with the owner "FrmActualPrecios" (preview and saving) or
// "FrmActualPreciosABM" (the batch list), on the connection given (the data module's by default).

#include <QChar>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <functional>

// The percentage column holds DECIMAL(5,2).
inline constexpr double kPorcActualMaximo = 999.99;

// The parameters and filters of one update, as the screen holds them and the header records them.
struct TFiltroActualPrecios {
    quint8 TipoPrecio = 1;
    double Porcentaje = 0;
    bool PreciosConIVA = false;
    bool DivisaTodas = true;
    QChar Divisa = u'P';
    QString Rubros = QStringLiteral("0-2047");
    // 0 no range, 1 by code, 2 by description.
    int FiltrarArticulos = 0;
    QString CodigoDesde;
    QString CodigoHasta;
    QString DescripcionDesde;
    QString DescripcionHasta;
    qint64 IdProveedor = 0;
    int IdMarca = 0;
    QString Palabra1;
    QString Palabra2;
};

// The sale price number (1 to 6) of a price type: 2→1, 3→2, 4→3, 5→4, 7→5, 8→6; 0 for the cost
// (type 1) and for any type this update does not handle.
int NumeroPrecioVenta(quint8 tipoPrecio);
// Whether the update handles the type: the cost or one of the six sale prices.
bool TipoPrecioActualizable(quint8 tipoPrecio);
// The article column the type updates (CostoUltimaCompra or PrecioVentaN), read from the price
// types' catalogue and checked against the article's price columns; empty when it is not one.
QString ColumnaTipoPrecioActualizable(QSqlDatabase db, quint8 tipoPrecio);

// The preview columns the user may edit in the grid.
bool ColumnaPreviaEditable(const QString& columna);

class TActualPrecios {
public:
    // Without a connection the data module's is used.
    explicit TActualPrecios(QSqlDatabase db = QSqlDatabase());

    QSqlDatabase conexion() const;

    // Makes PrevPreciosTMP again and fills it from the articles (origen "Articulos") or from the
    // import's work table (then the "Ant" values still come from the articles and the "Pos" ones
    // from the work table). hayFilas tells whether the preview has rows. False on a server error
    // (reported) or a source name that is not a plain table name.
    bool CargarPrevia(const TFiltroActualPrecios& f, const QString& origen, bool& hayFilas);
    // The calculation over the ticked rows. recalcularVentas (cost only) recomputes every sale
    // price from the new cost and its markup; otherwise the sale prices stay.
    bool Calcular(const TFiltroActualPrecios& f, bool conImportacion, bool recalcularVentas);
    // Every ticked row's sale prices from its new cost and markup (after an edit of the cost).
    bool RecalcularVentas();
    // Final prices to the nearest multiple of 10, plus one thousandth.
    bool RedondearFinales();
    // Writes one edited cell of a preview row; only the editable columns are accepted.
    bool EditarFilaPrevia(qint64 idPreciosTmp, const QString& columna, const QVariant& valor);

    // Saves the preview as a new batch in one transaction: header, net prices from edited final
    // prices, detail rows of the ticked rows. The new id, or 0 after "Imposible generar
    // Actualizión de precios." when anything failed (then nothing was saved).
    qint64 Guardar(const TFiltroActualPrecios& f, const QString& descripcion);
    // The steps of saving, each inside the caller's transaction.
    qint64 InsertaCabecera(const TFiltroActualPrecios& f, const QString& descripcion);
    bool AjustaNetosDesdeFinales(const TFiltroActualPrecios& f);
    bool InsertaDetalle(qint64 idActualPrecio);

    // The choices of the screen: active price types, currencies, active article sets of the own
    // companies (with "CodNom", code and name) in code order.
    static QString SqlTiposPrecio();
    static QString SqlDivisas();
    static QString SqlConjuntos();
    // A batch's header.
    static QString SqlCabeceraActualPrecio(qint64 idActualPrecio);

    // The batch list's statement (active own company, neither annulled nor deleted).
    static QString SqlListaActualPrecios();
    // A batch's rows that take part, with code and description, for browsing.
    static QString SqlDetalleActualPrecio(qint64 idActualPrecio);

    // Writes the batch's "Pos" values (aplicar) or "Ant" values (restaurar) into its articles and
    // sets its flag, all in one transaction, the articles in chunks of detail rows with the
    // progress called between them. False when the batch is missing, deleted or already in that
    // state (said), or on a failure (reported); then nothing changed.
    bool Aplicar(qint64 idActualPrecio, bool restaurar,
        const std::function<void(int hechos, int total)>& progreso = {}, int filasPorTramo = 5000);
    // Deletes a batch that is not applied (header and rows, logically) in one transaction. False
    // when it is applied (said) or on a failure.
    bool Eliminar(qint64 idActualPrecio);

private:
    QSqlDatabase m_db;
};
