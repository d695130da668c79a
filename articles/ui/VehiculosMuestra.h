#pragma once
// "Muestra de Vehiculos": the vehicle browser and picker with its mass entry, and the vehicle
// dialog ("Nuevo Vehiculo") that creates or edits one vehicle.

#include "RegistroVehiculos.h"
#include "qmkRConj.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace GanchosVehiculos {
// The document viewer on a document; the company master screen on a company. Empty: the cell
// opens nothing.
extern std::function<void(qint64 idComprobante)> abrirComprobante;
extern std::function<void(int idEmpresa)> abrirEmpresa;
} // namespace GanchosVehiculos

class TFrmVehiculosABM : public QDialog {
public:
    // modo 3 new (for the article), 2 edit (the vehicle).
    TFrmVehiculosABM(int modo, int idArticulo, qint64 idVehiculo, QWidget* padre = nullptr);

    bool guardar();
    qint64 idVehiculo() const { return m_v.IdVehiculo; }
    bool hayCambios() const;

    QLineEdit* editChasis() const { return m_chasis; }
    QLineEdit* editMotor() const { return m_motor; }
    QPushButton* botonGuardar() const { return m_guardar; }

private:
    void leerCampos(TRVehiculo& v) const;

    TRVehiculo m_v;
    TRVehiculo m_original;
    QLineEdit* m_chasis;
    QLineEdit* m_motor;
    QLineEdit* m_despacho;
    QLineEdit* m_patente;
    QComboBox* m_color;
    QPlainTextEdit* m_observacion;
    QPushButton* m_guardar;
};

class TFrmVehiculosMuestra : public QDialog {
public:
    TFrmVehiculosMuestra(const QString& titulo, bool muestraAltas, int idArticulo, const Conjunto256& estados,
        const QString& ids, QWidget* padre = nullptr);

    void buscar(TBuscaVehiculoX campo);
    // The mass entry on a text as the note dialog gives it.
    void altaMasiva(const QString& texto);
    void seleccionarTodos(bool todos);
    // The selected rows' ids in selection order, joined by ",".
    QString idsSeleccionados() const;

    QTableView* grilla() const { return m_grilla; }
    QSqlQueryModel* modelo() const { return m_modelo; }
    QLineEdit* editMotor() const { return m_motor; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void alMover();
    void alDobleClic(const QModelIndex& i);
    int columna(const char* campo) const;

    int m_idArticulo;
    Conjunto256 m_estados;
    QString m_ids;
    TBuscaVehiculoX m_ultimo = TBuscaVehiculoX::Motor;
    QSqlQueryModel* m_modelo;
    QTableView* m_grilla;
    QLineEdit* m_motor;
    QLineEdit* m_chasis;
    QLineEdit* m_patente;
    QLineEdit* m_titular;
    QLineEdit* m_articulo;
    QComboBox* m_estado;
    QPushButton* m_aceptar;
    QPushButton* m_editar;
    QCheckBox* m_todos;
    QList<int> m_ordenSeleccion;
};

// Returns the modal result; on entry a non-empty list restricts the browser to those vehicles, on
// OK with selected rows it becomes their ids in selection order.
int AbrirVehiculosMuestra(
    const QString& Titulo, bool MuestraAltas, int IdArticulo, const Conjunto256& SoEstados, QString& Ids);
// modo 3 new, 2 edit; after a new vehicle is saved IdVehiculo is its id.
int AbrirVehiculosABM(const QString& Titulo, int Modo, int IdArticulo, qint64& IdVehiculo);
