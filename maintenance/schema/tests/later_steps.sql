-- Tables and columns that a company database gains through its upgrade steps after the base
-- schema, as far as the code reads or writes them. Tests lay this once over the base schema
-- (every statement may run again) until the steps themselves are registered.
ALTER TABLE acc_account ADD COLUMN IF NOT EXISTS acc_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acc_domain varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS acc_curlist varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS acc_vatper double NOT NULL DEFAULT 0;
ALTER TABLE acc_bonds ADD COLUMN IF NOT EXISTS bn_isposted set('Y','N') NOT NULL DEFAULT 'Y',
  ADD COLUMN IF NOT EXISTS bn_extref1 int NOT NULL DEFAULT 0;
ALTER TABLE delegate ADD COLUMN IF NOT EXISTS del_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Del_IsSupervisor set('Y','N') NOT NULL DEFAULT 'N';
ALTER TABLE bill ADD COLUMN IF NOT EXISTS Bill_VAtVal double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bill_insval double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bill_brid int NOT NULL DEFAULT 0;
ALTER TABLE bill_type ADD COLUMN IF NOT EXISTS BType_exchange char(1) NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS BType_inbillid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS btype_refbills varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS btype_stockresfrmstor int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS btype_stockrestostor int NOT NULL DEFAULT 0;
ALTER TABLE bill_detail ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS continuousinv_price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS MatDiscount2 double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS MatAdd double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_vatval double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_ccid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_delvstor int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bd_delvtostor int NOT NULL DEFAULT 0;
ALTER TABLE material_class ADD COLUMN IF NOT EXISTS material_classtype int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Material_Class_color int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Material_Class_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE mat_sections ADD COLUMN IF NOT EXISTS Sec_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE clientspecialpr ADD COLUMN IF NOT EXISTS cps_clientid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_groupid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS cps_matid int NOT NULL DEFAULT 0;
ALTER TABLE garcon ADD COLUMN IF NOT EXISTS garcon_brid int NOT NULL DEFAULT 0;
ALTER TABLE assets ADD COLUMN IF NOT EXISTS ass_brid int NOT NULL DEFAULT 0;
ALTER TABLE storage ADD COLUMN IF NOT EXISTS Storage_EName varchar(100) NOT NULL DEFAULT '';
ALTER TABLE mat_balancing ADD COLUMN IF NOT EXISTS mat_col varchar(255) DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS mat_posamount double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_lastcost double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_colorid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_sizeid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_Sourceid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_percentid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_cc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS matbal_sn varchar(255) NOT NULL DEFAULT '';
ALTER TABLE mat_account ADD COLUMN IF NOT EXISTS mat_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_disc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_disc2 int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_add int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_gift int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_add_gift int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_cc int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_sup int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_acc_vat int NOT NULL DEFAULT 0;
ALTER TABLE user_permissions ADD COLUMN IF NOT EXISTS checkworkingstimes set('Y','N') NOT NULL DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS workingdays varchar(7) NOT NULL DEFAULT '1111111',
  ADD COLUMN IF NOT EXISTS workingstime time,
  ADD COLUMN IF NOT EXISTS workingetime time;
ALTER TABLE branch_matprice ADD COLUMN IF NOT EXISTS brp_utid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_curid int NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS brp_buyprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_sellprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_hgprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_gprice double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_Exp_Price double NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS brp_Dis_Price double NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS comp_branchs (
  br_id int NOT NULL PRIMARY KEY, br_name varchar(255) NOT NULL DEFAULT '', br_code varchar(30) NOT NULL DEFAULT '',
  br_fatherid int NOT NULL DEFAULT 0, per_level int NOT NULL DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS currency_bulletin (
  cb_id int NOT NULL AUTO_INCREMENT, cb_curid int NOT NULL DEFAULT 0, cb_Sdate date DEFAULT NULL,
  cb_Edate date DEFAULT NULL, cb_CurEqaul double NOT NULL DEFAULT 1, PRIMARY KEY (cb_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS paytype (
  pt_id int NOT NULL AUTO_INCREMENT, pt_name varchar(100) DEFAULT '', pt_accid int NOT NULL DEFAULT 0,
  pt_type int NOT NULL DEFAULT 0, pt_isactive char(1) NOT NULL DEFAULT 'Y', pt_pic blob,
  pt_chargeaccid int NOT NULL DEFAULT 0, pt_chargeper double NOT NULL DEFAULT 0,
  pt_chargelimit double NOT NULL DEFAULT 0, PRIMARY KEY (pt_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS driver (
  driver_id int NOT NULL AUTO_INCREMENT, driver_brid int NOT NULL DEFAULT 0, driver_name varchar(100) DEFAULT '',
  driver_ename varchar(100) DEFAULT '', driver_IsActive char(1) NOT NULL DEFAULT 'Y', PRIMARY KEY (driver_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS supervisor_dels (
  SupDel_Id int NOT NULL AUTO_INCREMENT, Sup_Id int UNSIGNED NOT NULL DEFAULT 0, Del_Id int UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (SupDel_Id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS mat_group_det (mg_ID int NOT NULL, mat_ID int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS class_sons (class_FId int NOT NULL, class_Id int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS pos_bill_post (pbp_endbillid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS cust_reports (rep_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  rep_name varchar(255) NOT NULL DEFAULT '', rep_ename varchar(255) NOT NULL DEFAULT '', rep_repid int DEFAULT 0,
  auto_params text, MenuName varchar(255) NOT NULL DEFAULT '', rep_brid int NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS tbl_custom_payments (cp_id int NOT NULL AUTO_INCREMENT,
  cp_arname varchar(255) NOT NULL DEFAULT '', cp_enname varchar(255) NOT NULL DEFAULT '',
  pre_level int NOT NULL DEFAULT 0, branch_id int NOT NULL DEFAULT 0, PRIMARY KEY (cp_id)) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS bill_references (billref_orginbillid int NOT NULL, billref_subbillid int NOT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_comp (inscomp_id int NOT NULL PRIMARY KEY, inscomp_name varchar(100) DEFAULT '',
  inscomp_ename varchar(100) DEFAULT '', inscomp_accid int DEFAULT 0, inscomp_discount double DEFAULT 0,
  per_level int DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_class (ic_ID int NOT NULL PRIMARY KEY, ic_Name varchar(100) DEFAULT '',
  ic_eName varchar(100) DEFAULT '', ic_inscomp_id int DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS insurance_class_det (mat_id int NOT NULL, mat_type int NOT NULL, ic_ID int NOT NULL,
  icd_per double DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS Res_MatsLimit (rml_matid int NOT NULL, rml_permitamt double NOT NULL DEFAULT 0,
  rml_frmbillid int DEFAULT NULL) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS branch_matvat (brv_ID int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  brv_brid int NOT NULL DEFAULT 0, brv_matid int NOT NULL DEFAULT 0, brv_vatper double NOT NULL DEFAULT 0,
  brv_vatval double NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS deliverycompspecialpr (dcsp_id int NOT NULL AUTO_INCREMENT PRIMARY KEY,
  dcsp_utid int NOT NULL DEFAULT 0, dcsp_delcompid int NOT NULL DEFAULT 0, dcsp_price double NOT NULL DEFAULT 0) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS packing_list_bills (pl_id int NOT NULL, bill_id int NOT NULL) ENGINE=InnoDB;
