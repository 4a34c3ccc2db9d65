// The symbol dialogs of the table definition: frmMatSymbolAdd (a new user symbol, or an existing
// one changed: visible name, description, basic unit and its advanced units), frmMatSymbolAdv
// (one advanced unit: a name and a rate that must be a positive number) and
// frmMatSymbolBasicUnit (the name of a new basic unit). None of them writes to the database.
#pragma once

#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "materials/mat_db.h"

class frmMatSymbolAdv : public forms::Form {
public:
    frmMatSymbolAdv();
    // True on OK with the name and the rate as typed; AdvUnits: the names already present.
    bool ShowMe(std::string& newAdvSymbol, std::string& newRate, const std::vector<std::string>& AdvUnits);

    forms::ControlArray<forms::Label> lblMes;
    forms::TextBox txtAdvName, txtRate;
    forms::CommandButton cmdOK, cmdCancel;

private:
    bool result_ = false;
    std::string given_;
    std::vector<std::string> present_;
};

class frmMatSymbolBasicUnit : public forms::Form {
public:
    frmMatSymbolBasicUnit();
    bool ShowMe(std::string& newBasicUnit);

    forms::ControlArray<forms::Label> lblMes;
    forms::TextBox txtBasicUnitName;
    forms::CommandButton cmdOK, cmdCancel;

private:
    bool result_ = false;
};

class frmMatSymbolAdd : public forms::Form {
public:
    frmMatSymbolAdd();
    // True when closed through OK; the texts and the advanced units of the chosen basic unit
    // are handed back (arrays left as they are when the dialog's are empty).
    bool ShowMe(bool Edit, std::string& newSymbol, std::string& newUnit, std::string& NewDescription,
                std::string& advUnit, std::vector<std::string>& newAdvUnits, std::vector<double>& newAdvUnitsRatio,
                bool MetricUnit, int16_t lstName, int16_t SymbolCount);

    CMatDB* m_MatDBObject = nullptr;
    // The internal name of the symbol edited: a basic unit changed to one of another quantity is
    // confirmed first, naming the tables whose columns use the symbol.
    std::string m_SymbolName;

    forms::ControlArray<forms::Frame> fra;
    forms::Label lblName, lblDescr, lblUnit, lblRate;
    forms::TextBox txtName, txtDescr, txtRate;
    forms::ComboBox cboUnits;
    forms::CommandButton cmdAddBasicUnit;
    forms::CheckBox chckAdvUnits;
    forms::ListBox lstAdvUnits;
    forms::CommandButton cmdAddAdvUnit, cmdEditAdvUnit, cmdRemoveAdvUnit;
    forms::CommandButton cmdOK, cmdCancel, cmdHelp;

private:
    void ChooseUnit();
    void SelectAdvUnit();
    void AddAdvUnit();
    void EditAdvUnit();
    void RemoveAdvUnit();
    void AddBasicUnit();
    void Confirm();
    bool SelectUnit(const std::string& unit);
    // Whether the user agrees to a basic unit of another quantity than the symbol's (true when
    // the quantity stays).
    bool ConfirmQuantityChange(const std::string& unit) const;

    bool result_ = false;
    bool edit_ = false;
    bool metric_ = true;
    bool adviceShown_ = false;
    bool listEvents_ = false;
    int16_t lstName_ = 1;
    int16_t symbolCount_ = 0;
    std::string advUnit_;
    std::string givenUnit_;   // the basic unit the symbol had
    std::vector<std::string> names_;
    std::vector<double> rates_;
};
