#pragma once
// The small create/edit/delete screens of one table (zones, company categories, warehouses,
// composite barcode models): a grid, a panel with the record's fields, "&Nuevo", "&Edita",
// "&Grabar", "&Elimina", "&Aceptar [F2]" and "&Cancelar". As a picker the panel and the edit
// buttons are hidden and a double click accepts; a picker may allow several selected rows.
// Deleting marks the row (Estado 22) unless the table keeps no state. The data layer hands over
// the editable model and tells the key the server gave the row it inserted last.

#include "qmkABM.h"

#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QCheckBox;
class QDataWidgetMapper;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSqlTableModel;
class QTableView;
class QVBoxLayout;
class QWidget;

// A drop-down of a look-up list that edits a key column: it shows one column of the list and keeps
// another as the value (a province's name shown, its id stored).
class TComboClave : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant clave READ clave WRITE setClave USER true)

public:
    TComboClave(QAbstractItemModel* lista, int columnaClave, int columnaTexto, QWidget* padre = nullptr);
    QVariant clave() const;
    // A key not in the list leaves no entry chosen and is kept as the value until one is chosen, so
    // a row whose key the list lacks is written back unchanged.
    void setClave(const QVariant& clave);

private:
    int m_columnaClave;
    QVariant m_claveFueraDeLista;
};

class TFrmTablaSimpleABM : public QDialog {
public:
    using TIdUltimaAlta = std::function<qint64()>;

    // Without idUltimaAlta the list returns to its first row after a new row is saved.
    TFrmTablaSimpleABM(
        QSqlTableModel* modelo, const QString& campoId, bool modoABM, TIdUltimaAlta idUltimaAlta = {});
    ~TFrmTablaSimpleABM() override;

    // Panel fields bound to a column. They fill the panel row by row over its columns of fields.
    QLineEdit* agregarCampo(const QString& etiqueta, const QString& campo, int largo);
    TComboClave* agregarCombo(const QString& etiqueta, const QString& campo, QAbstractItemModel* lista,
        int columnaClave, int columnaTexto);
    QCheckBox* agregarCheck(const QString& texto, const QString& campo);
    QPlainTextEdit* agregarMemo(const QString& etiqueta, const QString& campo);
    QSpinBox* agregarEntero(const QString& etiqueta, const QString& campo, int minimo, int maximo);
    QDoubleSpinBox* agregarNumero(
        const QString& etiqueta, const QString& campo, int decimales, double minimo, double maximo);
    // Pairs of label and field per panel row (1 by default); set before adding fields.
    void setColumnasPanel(int columnas) { m_columnasPanel = std::max(columnas, 1); }
    // The next field starts a new panel row.
    void saltarFilaPanel()
    {
        m_cantCampos = (m_cantCampos + m_columnasPanel - 1) / m_columnasPanel * m_columnasPanel;
    }
    // A widget of the subclass under the panel, shown in both modes.
    void agregarDebajo(QWidget* widget);
    // A button of the subclass at the end of the edit buttons (shown in master mode only).
    void agregarBotonEdicion(QPushButton* boton);

    // Shows the column with that title in the grid; the others stay hidden.
    void mostrarColumna(const QString& campo, const QString& titulo, int ancho);
    // The same for a true/false column, shown as "Sí" or "No".
    void mostrarColumnaSiNo(const QString& campo, const QString& titulo, int ancho);
    // The same with the text the function gives for each stored value (a kind's name for its code).
    void mostrarColumnaTexto(const QString& campo, const QString& titulo, int ancho,
        std::function<QString(const QVariant&)> texto);
    // Several rows may be selected (pickers).
    void setSeleccionMultiple(bool multiple);
    // "&Elimina" removes the row from its table instead of marking it (tables without a state).
    void setBorradoFisico(bool fisico) { m_borradoFisico = fisico; }
    void seleccionarTodos(bool todos);
    // The selected rows' ids, in the grid's order.
    QList<qint64> idsSeleccionados() const;

    bool ubicar(qint64 id);
    qint64 idActual() const;
    int filas() const;
    QTableView* grilla() const { return m_grilla; }
    QPushButton* botonNuevo() const { return m_nuevo; }
    QPushButton* botonEdita() const { return m_edita; }
    QPushButton* botonElimina() const { return m_elimina; }
    QPushButton* botonGrabar() const { return m_grabar; }
    QPushButton* botonAceptar() const { return m_aceptar; }
    QPushButton* botonCancelar() const { return m_cancelar; }

    // The row's state being "new" (appended and not yet saved).
    bool esNueva() const { return m_nueva; }
    // The row is being created or edited.
    bool editando() const { return m_editando; }
    bool grabar();

protected:
    // A save may be refused (its message shown); nueva: the row was appended.
    virtual bool puedeGrabar(bool nueva) { return true; }
    // The check of a changed row that "&Aceptar [F2]" saves before closing; by default only a new
    // row is checked, with puedeGrabar.
    virtual bool puedeAceptar(bool nueva) { return !nueva || puedeGrabar(true); }
    virtual void prepararGrabacion(int fila) = 0;
    virtual QString preguntaEliminar() const = 0;
    // The current row changed (-1: none).
    virtual void alCambiarFila(int fila) { }
    // A new row was appended: its starting values.
    virtual void alAgregarFila(int fila) { }
    // The panel was enabled (editing) or disabled.
    virtual void alHabilitarEdicion(bool habilitada) { }
    // Where the focus goes after "&Nuevo" and after "&Edita"; the first field when null.
    virtual QWidget* focoNuevo() const { return nullptr; }
    virtual QWidget* focoEdita() const { return nullptr; }
    // After a refused save of a new row: drop it (true) or keep editing it (false).
    virtual bool descartarNuevaRechazada() const { return true; }

    int filaModelo() const;
    QSqlTableModel* modelo() const { return m_modelo; }
    QWidget* primerCampo() const { return m_primero; }
    QWidget* panel() const { return m_panel; }
    // The panel's grid: label and field pairs, for a widget of the subclass beside a field.
    QGridLayout* gridPanel() const { return m_campos; }
    // The value the panel shows for the column (what the user typed, before it is saved).
    QVariant valorCampo(const QString& campo) const;
    void setValorCampo(const QString& campo, const QVariant& valor);
    void keyPressEvent(QKeyEvent* evento) override;
    // Re-evaluates the buttons that need a current row.
    void actualizarBotones();

private:
    bool grabarFila(bool verificar);
    void nuevo();
    void edita();
    void elimina();
    void aceptar();
    void habilitarEdicion(bool habilitar);
    void irAFilaModelo(int fila);
    void agregarEditor(
        const QString& etiqueta, QWidget* editor, const QString& campo, const QByteArray& propiedad);
    void cambioDeDatos();

    QSqlTableModel* m_modelo;
    QString m_campoId;
    bool m_modoABM;
    bool m_borradoFisico = false;
    TIdUltimaAlta m_idUltimaAlta;
    bool m_nueva = false;
    bool m_editando = false;
    QTableView* m_grilla;
    QWidget* m_panel;
    QGridLayout* m_campos;
    int m_columnasPanel = 1;
    int m_cantCampos = 0;
    QList<QWidget*> m_editores;
    QVBoxLayout* m_principal;
    QHBoxLayout* m_botonesEdicion;
    QDataWidgetMapper* m_mapeo;
    std::unique_ptr<TABMTablaSql> m_datos;
    TABM m_abm;
    QWidget* m_primero = nullptr;
    QPushButton* m_nuevo;
    QPushButton* m_edita;
    QPushButton* m_grabar;
    QPushButton* m_elimina;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
};
