-- Columns and tables that a company database gains through its upgrade steps and that the
-- SQL helpers read. Tests lay this over the base schema.
ALTER TABLE acc_account ADD COLUMN IF NOT EXISTS acc_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acc_domain varchar(255) NOT NULL DEFAULT '';
ALTER TABLE acc_bonds ADD COLUMN IF NOT EXISTS bn_brid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bn_isposted set('Y','N') NOT NULL DEFAULT 'Y',
  ADD COLUMN IF NOT EXISTS bn_extref1 int NOT NULL DEFAULT 0;
ALTER TABLE client ADD COLUMN IF NOT EXISTS client_brid int NOT NULL DEFAULT 0;
ALTER TABLE delegate ADD COLUMN IF NOT EXISTS del_brid int NOT NULL DEFAULT 0;
ALTER TABLE currency ADD COLUMN IF NOT EXISTS per_level int NOT NULL DEFAULT 0;
ALTER TABLE units ADD COLUMN IF NOT EXISTS UT_count int NOT NULL DEFAULT 1;
ALTER TABLE bill_detail ADD COLUMN IF NOT EXISTS mat_col varchar(255) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS mat_colorid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_sizeid int NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mat_sourceid int NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS mat_percentid int NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS comp_branchs (
  br_id int NOT NULL AUTO_INCREMENT, br_name varchar(255) NOT NULL DEFAULT '',
  br_fatherid int NOT NULL DEFAULT 0, per_level int NOT NULL DEFAULT 0, PRIMARY KEY (br_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS currency_bulletin (
  cb_id int NOT NULL AUTO_INCREMENT, cb_curid int NOT NULL DEFAULT 0, cb_Sdate date DEFAULT NULL,
  cb_Edate date DEFAULT NULL, cb_CurEqaul double NOT NULL DEFAULT 1, PRIMARY KEY (cb_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS paytype (
  pt_id int NOT NULL AUTO_INCREMENT, pt_type int NOT NULL DEFAULT 0,
  pt_isactive set('Y','N') NOT NULL DEFAULT 'Y', PRIMARY KEY (pt_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS driver (
  driver_id int NOT NULL AUTO_INCREMENT, driver_brid int NOT NULL DEFAULT 0, PRIMARY KEY (driver_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS paper_notetype (
  pnt_id int NOT NULL AUTO_INCREMENT, pnt_name varchar(255) NOT NULL DEFAULT '',
  pnt_recacc int NOT NULL DEFAULT 0, pnt_payacc int NOT NULL DEFAULT 0, PRIMARY KEY (pnt_id)
) ENGINE=InnoDB;
ALTER TABLE client_points ADD COLUMN IF NOT EXISTS cp_date date DEFAULT NULL;
ALTER TABLE bill_type ADD COLUMN IF NOT EXISTS per_level int NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS mat_specdef (
  msd_id int NOT NULL AUTO_INCREMENT, msd_sectionid int NOT NULL DEFAULT 0, msd_name varchar(255) NOT NULL DEFAULT '',
  msd_ename varchar(255) NOT NULL DEFAULT '', PRIMARY KEY (msd_id)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS supervisor_dels (
  SupDel_Id int NOT NULL AUTO_INCREMENT, Sup_Id int UNSIGNED NOT NULL DEFAULT 0, Del_Id int UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (SupDel_Id)
) ENGINE=InnoDB;
ALTER TABLE delegate ADD COLUMN IF NOT EXISTS Del_IsSupervisor set('Y','N') NOT NULL DEFAULT 'N';
ALTER TABLE acc_account ADD COLUMN IF NOT EXISTS acc_curlist varchar(255) NOT NULL DEFAULT '';
ALTER TABLE acc_account ADD COLUMN IF NOT EXISTS acc_vatper double NOT NULL DEFAULT 0;
ALTER TABLE currency ADD COLUMN IF NOT EXISTS CurrInsingle varchar(100) NOT NULL DEFAULT '';
ALTER TABLE currency ADD COLUMN IF NOT EXISTS CurrInPlural varchar(100) NOT NULL DEFAULT '';
ALTER TABLE currency ADD COLUMN IF NOT EXISTS FracInsingle varchar(100) NOT NULL DEFAULT '';
ALTER TABLE currency ADD COLUMN IF NOT EXISTS FracInPlural varchar(100) NOT NULL DEFAULT '';
ALTER TABLE currency ADD COLUMN IF NOT EXISTS FracsInUnit int NOT NULL DEFAULT 0;
ALTER TABLE mat_balancing ADD COLUMN IF NOT EXISTS mat_lastcost double NOT NULL DEFAULT 0;
ALTER TABLE user_pertemplate ADD COLUMN IF NOT EXISTS User_Type varchar(20) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS per_level int NOT NULL DEFAULT 0;
ALTER TABLE material_class ADD COLUMN IF NOT EXISTS material_classtype int NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS class_sons (class_FId int NOT NULL, class_Id int NOT NULL) ENGINE=InnoDB;
