#pragma once
// The small create/edit/delete screens of one table (zones, company categories): a grid, a panel
// with the record's fields, "&Nuevo", "&Edita", "&Grabar", "&Elimina", "&Aceptar [F2]" and
// "&Cancelar". As a picker the panel and the edit buttons are hidden and a double click accepts.
// Deleting only marks the row (Estado 22). The data layer hands over the editable model and tells
// the key the server gave the row it inserted last.

#include "qmkABM.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QDataWidgetMapper;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QTableView;
class QWidget;

class TFrmTablaSimpleABM : public QDialog {
public:
    using TIdUltimaAlta = std::function<qint64()>;

    // Without idUltimaAlta the list returns to its first row after a new row is saved.
    TFrmTablaSimpleABM(
        QSqlTableModel* modelo, const QString& campoId, bool modoABM, TIdUltimaAlta idUltimaAlta = {});
    ~TFrmTablaSimpleABM() override;

    // A panel field bound to a column.
    QLineEdit* agregarCampo(const QString& etiqueta, const QString& campo, int largo);
    // Shows the column with that title in the grid; the others stay hidden.
    void mostrarColumna(const QString& campo, const QString& titulo, int ancho);
    bool ubicar(qint64 id);
    qint64 idActual() const;
    QTableView* grilla() const { return m_grilla; }
    QPushButton* botonEdita() const { return m_edita; }
    QPushButton* botonElimina() const { return m_elimina; }
    QPushButton* botonGrabar() const { return m_grabar; }

    // The row's state being "new" (appended and not yet saved).
    bool esNueva() const { return m_nueva; }
    bool grabar();

protected:
    // A save may be refused (its message shown); nueva: the row was appended.
    virtual bool puedeGrabar(bool nueva) { return true; }
    virtual void prepararGrabacion(int fila) = 0;
    virtual QString preguntaEliminar() const = 0;
    // The current row changed (-1: none).
    virtual void alCambiarFila(int fila) { }
    // After a refused save of a new row: drop it (true) or keep editing it (false).
    virtual bool descartarNuevaRechazada() const { return true; }

    int filaModelo() const;
    QSqlTableModel* modelo() const { return m_modelo; }
    QLineEdit* primerCampo() const { return m_primero; }
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool grabarFila(bool verificar);
    void nuevo();
    void edita();
    void elimina();
    void aceptar();
    void habilitarEdicion(bool habilitar);
    void irAFilaModelo(int fila);

    QSqlTableModel* m_modelo;
    QString m_campoId;
    bool m_modoABM;
    TIdUltimaAlta m_idUltimaAlta;
    bool m_nueva = false;
    QTableView* m_grilla;
    QWidget* m_panel;
    QFormLayout* m_campos;
    QDataWidgetMapper* m_mapeo;
    std::unique_ptr<TABMTablaSql> m_datos;
    TABM m_abm;
    QLineEdit* m_primero = nullptr;
    QPushButton* m_nuevo;
    QPushButton* m_edita;
    QPushButton* m_grabar;
    QPushButton* m_elimina;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
};
