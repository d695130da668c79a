#pragma once
// What the branch settings screens share: editors bound to the columns of the branch and own
// company rows, the values read when the screen opened, and saving only what changed.

#include "SucursalesConf.h"

#include <QDialog>
#include <QHash>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

class TFormCondiciones : public QDialog {
public:
    explicit TFormCondiciones(const QString& objeto, const QString& titulo);

    // Reads both rows of the active branch and own company and shows them in the editors.
    bool leer();
    // Saves the changed columns of the branch and then the own company, then re-reads the central
    // data module's rows. False when a save failed.
    bool grabar();

protected:
    QCheckBox* caja(TTablaConf tabla, const QString& columna, const QString& caption);
    QSpinBox* entero(const QString& columna, int minimo, int maximo);
    QDoubleSpinBox* real(TTablaConf tabla, const QString& columna, int decimales, double maximo);
    // A list whose items carry the stored value as data; a stored value not in the list is added
    // so it is kept.
    QComboBox* lista(TTablaConf tabla, const QString& columna);
    QVariant valor(TTablaConf tabla, const QString& columna) const;
    void setValor(TTablaConf tabla, const QString& columna, const QVariant& valor);

    void keyPressEvent(QKeyEvent* evento) override;

    QVBoxLayout* m_cuerpo;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
    qint64 m_idEntidad = 0;
    int m_idSucursal = 0;

private:
    void mostrar();
    QVariantMap editado(TTablaConf tabla) const;

    struct TEditor {
        TTablaConf tabla;
        QString columna;
        QWidget* widget;
    };
    QList<TEditor> m_editores;
    // Columns set by code (pickers), not by an editor.
    QVariantMap m_valoresSucursal;
    QVariantMap m_valoresEntidad;
    QVariantMap m_leidoSucursal;
    QVariantMap m_leidoEntidad;
};
