#pragma once
// The browser pattern the pickers of companies, articles and documents share: search boxes above a
// read-only grid, a detail panel that follows the current row, a status bar with the keys' hint
// and the count of rows shown, OK and Cancel, and optionally several rows chosen at once.
//
// The grid starts empty and changes only by searches. A search is run by the box that triggers it
// (Enter in the box) or by the screen itself; the subclass fills the grid's query for that box
// through its data layer (the browser holds no SQL). Keys: Enter in a box searches, Enter or a
// double click in the grid accepts, F2 accepts, Esc cancels, Page Up / Page Down move 12 rows and,
// in the grid, Home / End go to the first and last row. Function keys the screen defines reach
// teclaFuncion from every control.
//
// With several rows allowed, the chosen rows are kept in the order the user chose them.
//
// A screen may fill the grid a page at a time (TConsultaPorPaginas::abrir): the grid then reads
// the next page as it scrolls to its last row, and what needs every row (End, a sort by title,
// "Seleccionar todos") reads the rest first. The row count shown is the whole list's, read after
// the first page is on screen.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QStatusBar;
class QTableView;
class QVBoxLayout;
class TConsultaPorPaginas;
class TqmkDBGrids;

class TqmkBrowser : public QDialog {
public:
    explicit TqmkBrowser(QWidget* propietario, const QString& titulo);
    ~TqmkBrowser() override;

    // Where the screen puts its search boxes and filters.
    QGridLayout* zonaBusqueda() const { return m_zonaBusqueda; }
    // The detail panel beside the grid.
    QGroupBox* panelDetalle() const { return m_detalle; }
    QHBoxLayout* filaBotones() const { return m_filaBotones; }
    QTableView* grilla() const { return m_grilla; }
    QSqlQueryModel* consulta() const;
    // The same query, for a screen that fills it by pages.
    TConsultaPorPaginas* paginas() const { return m_consulta; }
    QPushButton* botonAceptar() const { return m_aceptar; }
    QPushButton* botonCancelar() const { return m_cancelar; }
    QCheckBox* seleccionarTodos() const { return m_todos; }

    // The first section of the status bar (the keys' hint) and the text before the row count.
    void setAyuda(const QString& ayuda);
    void setPrefijoCantidad(const QString& prefijo);

    // Several rows may be chosen; shows "Seleccionar todos".
    void setMultiSel(bool multi);
    bool multiSel() const { return m_multi; }

    // Rows PgUp and PgDn move (12 unless the screen says otherwise).
    void setFilasPagina(int filas) { m_filasPagina = filas; }

    // Enter in the box runs buscar(clave).
    void agregarBusqueda(QLineEdit* caja, int clave);
    // Runs the search of that box; false when the statement failed (the grid is then empty).
    bool buscar(int clave);

    // The rows read into the grid (all of them unless it is filled by pages).
    int filas() const;
    // Reads every row of a list filled by pages; false when that failed.
    bool cargarTodas();
    // The current row in the grid's order; -1 without rows.
    int filaActual() const;
    void irAFila(int fila);
    // The row of the grid's order as the query has it.
    QSqlRecord registro(int fila) const;
    QSqlRecord registroActual() const { return registro(filaActual()); }
    // The field of every chosen row, in the order they were chosen.
    QVariantList valoresElegidos(const QString& campo) const;

    // Says "<titulo>, ya se encuentra abierto" and answers true while the browser the reference
    // holds is open; callers of a one-instance browser check it before creating another.
    static bool YaAbierto(const QPointer<TqmkBrowser>& abierto, const QString& titulo);

protected:
    // Fills the query for the box of clave; false when it failed.
    virtual bool ejecutarBusqueda(int clave, QSqlQueryModel* consulta) = 0;
    // After every search, with the rows found (titles and hidden columns go here).
    virtual void alBuscar(int clave, int filas) { }
    // The current row changed (an empty record when there are no rows).
    virtual void alCambiarFila(const QSqlRecord& registro) { }
    // A key from any control; true when the screen took it.
    virtual bool teclaFuncion(int tecla, Qt::KeyboardModifiers modificadores) { return false; }
    // OK's check; the default accepts whenever there are rows.
    virtual bool puedeAceptar() { return filas() > 0; }

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void intentarAceptar();
    void moverFilas(int delta);
    // contar: the whole list's size (read apart once for a list filled by pages), else the rows read.
    void actualizarEstado(bool contar = true);
    void alCambiarSeleccion();
    int filaFuente(int fila) const;

    QGridLayout* m_zonaBusqueda;
    QGroupBox* m_detalle;
    QHBoxLayout* m_filaBotones;
    QTableView* m_grilla;
    TConsultaPorPaginas* m_consulta;
    TqmkDBGrids* m_companion = nullptr;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
    QCheckBox* m_todos;
    QStatusBar* m_barra;
    QLabel* m_ayuda;
    QLabel* m_cantidad;
    QString m_prefijoCantidad;
    bool m_multi = false;
    bool m_ocupado = false;
    int m_filasPagina = 12;
    // Rows of the query, in the order they were chosen.
    QList<int> m_elegidas;
};
